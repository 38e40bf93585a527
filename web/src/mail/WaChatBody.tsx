// A WhatsApp chat as the screen and the grid panes show it: the header the host draws, the messages with
// their selection, the private qx side panel and its suggestions. Everything about the side panel is
// dropped when the chat changes, the body goes inactive or the chat's privacy changes.
import { lazy, Suspense, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import type { WaMessage } from '../core/entities';
import { cutCodeUnits } from '../core/helpers';
import { SidePanelButton, waSource, type SidePanelRequest, type SideQuote, loadAssistantSidePanel, loadSuggestRepliesPanel } from '../assistant';
import { canSendFrom, useWaAccount } from './useWaAccount';
import { WaChatMessages, type WaQx } from './WaChatMessages';
import type { ComposerDraft } from './WaComposer';
import { QUOTE_MAX, waAuthorName } from './waChatRules';
import { waPrivacySyncText, waSourceGuard, waUnavailableText } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';
import { waSideHost } from './waSideHost';
import { clientStore } from '../core/store/clientStore';

const AssistantSidePanel = lazy(() => loadAssistantSidePanel().then((m) => ({ default: m.AssistantSidePanel })));
const SuggestRepliesPanel = lazy(() => loadSuggestRepliesPanel().then((m) => ({ default: m.SuggestRepliesPanel })));

const noSelection: ReadonlySet<string> = new Set();

export interface WaChatBodyProps {
  accountId: string;
  jid: string;
  name: string;
  isGroup: boolean;
  /** Draws the header around the side panel's toggle. */
  head: (sideButton: ReactNode) => ReactNode;
  /** A collapsed or hidden pane is inactive: it loads nothing and keeps no side panel. */
  active?: boolean;
}

export function WaChatBody({ accountId, jid, name, isGroup, head, active = true }: WaChatBodyProps) {
  const [side, setSide] = useState(false);
  const [quotes, setQuotes] = useState<SideQuote[]>([]);
  const [request, setRequest] = useState<SidePanelRequest | null>(null);
  const [selected, setSelected] = useState<ReadonlySet<string>>(noSelection);
  const [suggestIds, setSuggestIds] = useState<string[] | null>(null);
  const [draft, setDraft] = useState<ComposerDraft | null>(null);
  const { acc } = useWaAccount(accountId);
  const source = waSource(accountId, jid);

  const reset = () => {
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
    setSide(false);
    setSelected(noSelection);
    setQuotes([]);
    setRequest(null);
    setSuggestIds(null);
  };

  const visible = useWaPrivacyReset(() => {
    reset();
    setDraft(null);
  }, { accountId, jid });

  const [shownSource, setShownSource] = useState(source);
  if (shownSource !== source) {
    setShownSource(source);
    reset();
  }

  const latestReset = useRef(reset);
  latestReset.current = reset;
  useLayoutEffect(() => {
    if (!active) latestReset.current();
  }, [active]);

  useEffect(() => {
    if (!side) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') latestReset.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [side]);

  // The host's actions check the chat, and whether it can take a draft, as the latest render saw them.
  const latest = useRef({ guard: () => waSourceGuard(source), canSend: canSendFrom(acc) });
  latest.current = { guard: () => waSourceGuard(source), canSend: canSendFrom(acc) };
  const host = useMemo(
    () =>
      waSideHost(
        { accountId, jid },
        name,
        () => latest.current.guard(),
        () => (latest.current.canSend ? (text: string) => setDraft({ text, key: Date.now() }) : null),
      ),
    [accountId, jid, name],
  );

  const chatVisible = visible;
  if (!chatVisible || !acc || acc.privacyReady === false) {
    const syncing = chatVisible || !clientStore.isWaChatVisible(accountId);
    return (
      <p className="muted wa-status" role="status">
        {syncing ? waPrivacySyncText() : waUnavailableText()}
      </p>
    );
  }

  const openSide = () => setSide(true);
  const qx: WaQx = {
    source,
    host,
    selected,
    draft,
    toggle: (id) =>
      setSelected((s) => {
        const next = new Set(s);
        if (!next.delete(id)) next.add(id);
        return next;
      }),
    ask: (m: WaMessage) => {
      setQuotes((q) => (q.some((x) => x.id === m.id) ? q : [...q, { id: m.id, author: waAuthorName(m), text: cutCodeUnits(m.body ?? '', QUOTE_MAX) }]));
      openSide();
    },
    askSelected: () => setSuggestIds([...selected]),
    clearSelection: () => setSelected(noSelection),
  };

  return (
    <div className="wa-chat-body">
      {head(<SidePanelButton on={side} onClick={() => (side ? reset() : openSide())} />)}
      <div className="row wa-chat-main">
        <WaChatMessages accountId={accountId} jid={jid} name={name} isGroup={isGroup} qx={qx} active={active} />
        {side ? (
          <Suspense fallback={null}>
            <AssistantSidePanel
              source={source}
              chatName={name}
              quoted={quotes}
              onClearQuote={(id) => setQuotes((q) => (id === undefined ? [] : q.filter((x) => x.id !== id)))}
              host={host}
              onClose={reset}
              request={request}
            />
          </Suspense>
        ) : null}
      </div>
      {suggestIds ? (
        <Suspense fallback={null}>
          <SuggestRepliesPanel
            source={source}
            messageIds={suggestIds}
            host={host}
            onAsk={(text, ids) => {
              setRequest({ key: Date.now(), kind: 'ask', text, ids });
              openSide();
            }}
            onClose={() => {
              setSuggestIds(null);
              setSelected(noSelection);
            }}
          />
        </Suspense>
      ) : null}
    </div>
  );
}
