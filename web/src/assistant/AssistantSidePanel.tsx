// The private side conversation with qx about one chat: its session as the service keeps it, questions
// with quoted chat messages, reply drafts, and the starter and follow-up chips. Every answer passes the
// panel's guard: a later step, another source, a new session identity or a WhatsApp chat turned
// private drops it without a word.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { cutCodeUnits } from '../core/helpers';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { openContextMenu, type MenuItem } from '../frame/overlays';
import { openWaContextMenu, parseWaSource } from '../frame/privacy/waPrivacyGuard';
import { AiConsentBanner } from './AiConsentBanner';
import { openAssistantChat } from './assistantEntry';
import { MailDraftDialog } from './MailDraftDialog';
import { MeetingDraftDialog } from './MeetingDraftDialog';
import { QxDot } from './SidePanelButton';
import { SidePanelMessage } from './SidePanelPieces';
import { sideFailure, useStepGuard } from './sideGuard';
import { isReplyChip, sideMessageOf, sideMessagesOf, type SideMessage, type SidePanelHost, type SidePanelRequest, type SideQuote, type Tone } from './sideSource';
import './sidePanel.css';

export interface AssistantSidePanelProps {
  source: string;
  chatName: string;
  quoted: readonly SideQuote[];
  /** Removes one quoted message; without an id, all of them. */
  onClearQuote: (id?: string) => void;
  host: SidePanelHost;
  onClose: () => void;
  onJump?: (messageId: string) => void;
  request?: SidePanelRequest | null;
}

const MAX_TEXT = 2000;
const QUOTE_CUT = 90;
const STARTERS = ['qxs.chipReply', 'qxs.chipSummary', 'qxs.chipMissing', 'qxs.chipAgreed'];

export function AssistantSidePanel({ source, chatName, quoted, onClearQuote, host, onClose, onJump, request }: AssistantSidePanelProps) {
  const [messages, setMessages] = useState<SideMessage[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [needsConsent, setNeedsConsent] = useState(false);
  const [text, setText] = useState('');
  const [draftDialog, setDraftDialog] = useState<{ kind: 'meeting' | 'mail'; ids: string[]; instruction?: string } | null>(null);
  const busyRef = useRef(false);
  const listRef = useRef<HTMLDivElement>(null);
  const handled = useRef<number | null>(null);
  const consented = useClientStore((s) => s.data?.me.aiConsent === true);
  const { visible, begin } = useStepGuard(source, () => {
    setMessages(null);
    setBusy((busyRef.current = false));
    onClose();
  });
  const setBusyNow = (on: boolean) => setBusy((busyRef.current = on));
  const consentMissing = () => setNeedsConsent(true);

  const load = useCallback(async () => {
    const ok = begin();
    setMessages(null);
    setBusyNow(true);
    try {
      const found = sideMessagesOf((await clientStore.qxSide(source)).messages);
      if (!ok()) return;
      setNeedsConsent(false);
      if (found.length > 0) {
        setMessages(found);
        return;
      }
      setMessages([]);
      const greeting = sideMessageOf((await clientStore.qxSideOpen(source)).message);
      if (!ok()) return;
      setMessages(greeting ? [greeting] : []);
    } catch (error) {
      if (ok()) setMessages((now) => now ?? []);
      sideFailure(error, ok, consentMissing);
    } finally {
      if (ok()) setBusyNow(false);
    }
    // `begin` reads refs only.
  }, [source]);

  useEffect(() => {
    void load();
  }, [load]);

  useEffect(() => {
    if (consented && needsConsent) {
      setNeedsConsent(false);
      void load();
    }
  }, [consented, needsConsent, load]);

  useLayoutEffect(() => {
    const list = listRef.current;
    if (list) list.scrollTop = list.scrollHeight;
  }, [messages, busy]);

  const ask = async (raw: string, ids?: string[]) => {
    const body = raw.trim();
    if (!body || busyRef.current) return;
    const quotedIds = ids ?? quoted.map((q) => q.id);
    const provisional: SideMessage = {
      id: `tmp-${Date.now()}`,
      role: 'user',
      body,
      quoted: !ids && quoted.length > 0 ? [...quoted] : null,
      extra: null,
      createdAt: new Date().toISOString(),
    };
    setMessages((now) => [...(now ?? []), provisional]);
    setText('');
    onClearQuote();
    setBusyNow(true);
    const ok = begin();
    try {
      const answer = sideMessageOf((await clientStore.qxSideAsk(source, body, quotedIds)).message);
      if (!ok()) return;
      if (answer) setMessages((now) => [...(now ?? []), answer]);
    } catch (error) {
      if (ok()) {
        setMessages((now) => (now ?? []).filter((m) => m !== provisional));
        setText(body);
      }
      sideFailure(error, ok, consentMissing);
    } finally {
      if (ok()) setBusyNow(false);
    }
  };

  const reply = async (tone?: Tone) => {
    if (busyRef.current) return;
    setBusyNow(true);
    const ok = begin();
    try {
      await clientStore.qxSideReply(source, tone, quoted.map((q) => q.id));
      if (!ok()) return;
      onClearQuote();
      const session = sideMessagesOf((await clientStore.qxSide(source)).messages);
      if (ok()) setMessages(session);
    } catch (error) {
      sideFailure(error, ok, consentMissing);
    } finally {
      if (ok()) setBusyNow(false);
    }
  };

  const startOver = async () => {
    if (busyRef.current) return;
    setBusyNow(true);
    const ok = begin();
    try {
      await clientStore.qxSideNew(source);
      if (!ok()) return;
      setMessages([]);
      const greeting = sideMessageOf((await clientStore.qxSideOpen(source)).message);
      if (ok()) setMessages(greeting ? [greeting] : []);
    } catch (error) {
      sideFailure(error, ok, consentMissing);
    } finally {
      if (ok()) setBusyNow(false);
    }
  };

  // An outside request is handled once, after the session has loaded.
  const loaded = messages !== null && !busy;
  const latest = useRef({ ask, reply });
  latest.current = { ask, reply };
  useEffect(() => {
    if (!request || !loaded || handled.current === request.key) return;
    handled.current = request.key;
    if (request.kind === 'reply') void latest.current.reply();
    else if (request.text) void latest.current.ask(request.text, request.ids);
  }, [request, loaded]);

  if (!visible) return null;

  const chip = (label: string) => (label === translate('qxs.chipReply') || isReplyChip(label) ? void reply() : void ask(label));
  const lastQx = messages ? [...messages].reverse().find((m) => m.role === 'qx') : undefined;
  const chips =
    messages === null
      ? []
      : messages.length <= 1
        ? STARTERS.map((key) => translate(key))
        : lastQx?.extra && lastQx.extra.drafts.length === 0
          ? lastQx.extra.followUps
          : [];
  const blocked = busy || needsConsent;

  const openMenu = (x: number, y: number) => {
    const items: MenuItem[] = [
      { icon: '＋', label: translate('qxs.newSession'), onSelect: () => void startOver() },
      { icon: '↗', label: translate('qxs.openQx'), onSelect: () => void openAssistantChat() },
    ];
    const chat = parseWaSource(source);
    if (chat) openWaContextMenu(chat, x, y, items);
    else openContextMenu(x, y, items);
  };

  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing || event.keyCode === 229) return;
    event.preventDefault();
    void ask(text);
  };

  return (
    <aside className="qx-side" aria-label={translate('qxs.title')}>
      <header className="qx-side-head">
        <QxDot />
        <div className="grow qx-side-titles">
          <b>{translate('qxs.title')}</b>
          <span className="muted small ellipsis">{chatName}</span>
        </div>
        <button
          type="button"
          className="icon-btn qx-side-menu"
          aria-label={translate('menu.open')}
          title={translate('menu.open')}
          onClick={(event) => {
            const box = event.currentTarget.getBoundingClientRect();
            openMenu(box.left, box.bottom + 4);
          }}
        >
          ⋯
        </button>
        <button type="button" className="icon-btn qx-side-close" aria-label={translate('common.close')} title={translate('common.close')} onClick={onClose}>
          ×
        </button>
      </header>
      <p className="qx-side-scope muted small">
        {'🔒 '}
        {translate('qxs.scope')}
      </p>
      {needsConsent ? <AiConsentBanner /> : null}
      <div ref={listRef} className="qx-side-list" role="log">
        {messages === null ? <p className="muted">{translate('common.loading')}</p> : null}
        {messages?.map((m) => (
          <SidePanelMessage key={m.id} m={m} last={m === lastQx} host={host} onJump={onJump} onTone={(tone) => void reply(tone)} onAsk={(t, ids) => void ask(t, ids)} />
        ))}
        {busy && messages !== null ? (
          <p className="qx-side-thinking muted small">
            {'✨ '}
            {translate('qxs.thinking')}
          </p>
        ) : null}
      </div>
      <footer className="qx-side-foot">
        <div className="row qx-side-links">
          <button type="button" className="link-btn" onClick={() => setDraftDialog({ kind: 'meeting', ids: quoted.map((q) => q.id) })}>
            {'▦ '}
            {translate('draft.schedule')}
          </button>
          <button type="button" className="link-btn" onClick={() => setDraftDialog({ kind: 'mail', ids: quoted.map((q) => q.id), instruction: text.trim() || undefined })}>
            {'✉ '}
            {translate('draft.writeEmail')}
          </button>
        </div>
        {chips.length > 0 ? (
          <div className="qxs-chips">
            {chips.map((label) => (
              <button key={label} type="button" className="chip qxs-chip" disabled={blocked} onClick={() => chip(label)}>
                {label}
              </button>
            ))}
          </div>
        ) : null}
        {quoted.length > 0 ? (
          <div className="qxs-quoted">
            <p className="muted small">{translate('qxs.quoted')}</p>
            {quoted.map((q) => (
              <p key={q.id} className="qxs-quoted-item" data-id={q.id}>
                <b>{q.author}</b> {q.text.length > QUOTE_CUT ? `${cutCodeUnits(q.text, QUOTE_CUT)}…` : q.text}
                <button type="button" className="icon-btn small" aria-label={translate('common.close')} onClick={() => onClearQuote(q.id)}>
                  ×
                </button>
              </p>
            ))}
          </div>
        ) : null}
        <form
          className="qx-side-form"
          onSubmit={(event) => {
            event.preventDefault();
            void ask(text);
          }}
        >
          <textarea
            className="input grow"
            rows={2}
            maxLength={MAX_TEXT}
            placeholder={translate('qxs.askPh')}
            aria-label={translate('qxs.askPh')}
            disabled={needsConsent}
            value={text}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onKey}
          />
          <button type="submit" className="btn small primary" disabled={!text.trim() || blocked}>
            {translate('qxs.send')}
          </button>
        </form>
      </footer>
      {draftDialog?.kind === 'meeting' ? <MeetingDraftDialog source={source} messageIds={draftDialog.ids} onClose={() => setDraftDialog(null)} /> : null}
      {draftDialog?.kind === 'mail' ? <MailDraftDialog source={source} messageIds={draftDialog.ids} instruction={draftDialog.instruction} onClose={() => setDraftDialog(null)} /> : null}
    </aside>
  );
}
