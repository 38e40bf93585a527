import { lazy, Suspense, useMemo, useRef, useState } from 'react';
import { SidePanelButton } from '../assistant/SidePanelButton';
import { waSource } from '../assistant/sideSource';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';
import { waPrivacySyncText, waSourceGuard, waUnavailableText } from './waPrivacyGuard';
import { useWaPrivacyReset } from './waPrivacyHooks';
import { waSideHost } from './waSideHost';

const AssistantSidePanel = lazy(() => import('../assistant/AssistantSidePanel').then((m) => ({ default: m.AssistantSidePanel })));

const noQuotes: never[] = [];
const ignore = () => undefined;

/** One WhatsApp chat of a linked account; a status line stands in for it while it may not be seen. */
export function WaChatScreen({ accountId, jid }: { accountId: string; jid: string }) {
  const chat = useClientStore((s) => s.data?.waInbox.find((c) => c.accountId === accountId && c.jid === jid));
  const syncing = useClientStore((s) => s.waPrivacy?.[accountId]?.ready === false);
  const [side, setSide] = useState(false);
  const visible = useWaPrivacyReset(() => setSide(false), { accountId, jid });
  const name = chat?.name || jid.split('@')[0];
  const source = waSource(accountId, jid);
  // The host's actions check the chat as the latest render saw it.
  const latestGuard = useRef(() => waSourceGuard(source));
  latestGuard.current = () => waSourceGuard(source);
  const host = useMemo(() => waSideHost({ accountId, jid }, name, () => latestGuard.current()), [accountId, jid, name]);
  return (
    <ScreenPage title={name} actions={visible ? <SidePanelButton on={side} onClick={() => setSide((on) => !on)} /> : undefined}>
      {visible ? null : (
        <p className="muted" role="status">
          {syncing ? waPrivacySyncText() : waUnavailableText()}
        </p>
      )}
      {visible && side ? (
        <Suspense fallback={null}>
          <AssistantSidePanel source={source} chatName={name} quoted={noQuotes} onClearQuote={ignore} host={host} onClose={() => setSide(false)} />
        </Suspense>
      ) : null}
    </ScreenPage>
  );
}
