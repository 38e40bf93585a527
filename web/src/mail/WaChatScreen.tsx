import { ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';
import { waPrivacySyncText, waUnavailableText } from './waPrivacyGuard';
import { useWaPrivacyReset } from './waPrivacyHooks';

const ignore = () => undefined;

/** One WhatsApp chat of a linked account; a status line stands in for it while it may not be seen. */
export function WaChatScreen({ accountId, jid }: { accountId: string; jid: string }) {
  const chat = useClientStore((s) => s.data?.waInbox.find((c) => c.accountId === accountId && c.jid === jid));
  const syncing = useClientStore((s) => s.waPrivacy?.[accountId]?.ready === false);
  const visible = useWaPrivacyReset(ignore, { accountId, jid });
  return (
    <ScreenPage title={chat?.name || jid.split('@')[0]}>
      {visible ? null : (
        <p className="muted" role="status">
          {syncing ? waPrivacySyncText() : waUnavailableText()}
        </p>
      )}
    </ScreenPage>
  );
}
