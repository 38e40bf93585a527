// The messages of one WhatsApp chat, newest at the bottom, with their media, the menus that bring them
// into a conversation or ask qx about them, a drop zone for file links, and the reply box.
import { useEffect, useLayoutEffect, useRef, useState, type DragEvent, type ReactNode } from 'react';
import type { WaMessage } from '../core/entities';
import { cutCodeUnits } from '../core/helpers';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { copyText } from '../frame/kit';
import { showToast, type MenuItem } from '../frame/overlays';
import { setGridDragData } from '../frame/grid/dragData';
import { AttachmentsView, hasFileDrag, readFileDragData, createFileLink } from '../files';
import { FormattedText, MessageSelectionBar, ReplyForMeButton, type SidePanelHost } from '../assistant';
import { ShareWaDialog } from './ShareWaDialog';
import { WaComposer, type ComposerDraft, type ComposerFileDraft } from './WaComposer';
import { DRAG_LABEL_MAX, inListOrder, isNearBottom, mediaNote, waAuthorName, waMessageTime } from './waChatRules';
import { openWaOverlay } from './WaPrivacyBoundary';
import { waContextMenuProps, waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';
import './waChat.css';

const LOAD_DELAY_MS = 200;
const RELOAD_AFTER_SEND_MS = 1500;

/** What a chat body lends the list: the side panel's host, the selection and the composer draft. */
export interface WaQx {
  source: string;
  host: SidePanelHost;
  selected: ReadonlySet<string>;
  toggle: (id: string) => void;
  ask: (m: WaMessage) => void;
  askSelected: () => void;
  clearSelection: () => void;
  draft: ComposerDraft | null;
}

export interface WaChatInfo {
  accountId: string;
  jid: string;
  name: string;
  isGroup: boolean;
}

function messagesPath(accountId: string, jid: string): string {
  return `/whatsapp/chats/${encodeURIComponent(accountId)}/${encodeURIComponent(jid)}/messages?limit=80`;
}

function mediaPath(accountId: string, jid: string, id: string): string {
  return `/whatsapp/media/${encodeURIComponent(accountId)}/${encodeURIComponent(jid)}/${encodeURIComponent(id)}`;
}

/** Opens the dialog that brings one or more messages of the chat into conversations. */
export function openWaShare(chat: WaChatInfo, list: WaMessage | WaMessage[], onDone?: () => void): void {
  openWaOverlay(chat, (close) => (
    <ShareWaDialog
      accountId={chat.accountId}
      jid={chat.jid}
      chatName={chat.name}
      isGroup={chat.isGroup}
      {...(Array.isArray(list) ? { messages: list } : { message: list })}
      onClose={close}
      onDone={onDone}
    />
  ));
}

/** Drag and grab handle of a message that mail is on for: it carries the message as grid kind wamsg. */
export function useWaMessageDrag(chat: WaChatInfo, m: Pick<WaMessage, 'id' | 'body'>) {
  return {
    draggable: true,
    title: translate('grid.carryMsgHint'),
    onDragStart: (event: DragEvent<HTMLElement>) => {
      const text = m.body ?? '';
      setGridDragData(event, 'wamsg', { accountId: chat.accountId, jid: chat.jid, messageId: m.id, chatName: chat.name, text }, cutCodeUnits(text, DRAG_LABEL_MAX));
      const row = event.currentTarget.closest('.wa-msg') ?? event.currentTarget;
      event.dataTransfer?.setDragImage(row, 12, 12);
    },
  };
}

/** Bringing a message to a conversation (when mail is on) and copying its text. */
export function waMessageMenuItems(chat: WaChatInfo, m: WaMessage, mailOn: boolean): MenuItem[] {
  const list: MenuItem[] = [];
  if (mailOn) list.push({ icon: '⤴', label: translate('wa.bring'), onSelect: () => openWaShare(chat, m) });
  list.push({
    icon: '⧉',
    label: translate('common.copy'),
    onSelect: () => {
      void copyText(m.body ?? '').then((copied) => copied && showToast(translate('common.copied')));
    },
  });
  return list;
}

/** The "⠿" handle: drags the message, and a click opens the dialog that brings it to a chat. */
export function WaGrabHandle({ chat, m }: { chat: WaChatInfo; m: WaMessage }) {
  const drag = useWaMessageDrag(chat, m);
  return (
    <button type="button" className="wa-grab icon-btn" aria-label={translate('wa.bring')} {...drag} onClick={() => openWaShare(chat, m)}>
      ⠿
    </button>
  );
}

function MessageRow({ chat, m, mailOn, qx, onRetry }: { chat: WaChatInfo; m: WaMessage; mailOn: boolean; qx?: WaQx; onRetry: (m: WaMessage) => void }) {
  const drag = useWaMessageDrag(chat, m);
  const selected = qx?.selected.has(m.id) ?? false;
  const items = (): MenuItem[] => {
    const list = waMessageMenuItems(chat, m, mailOn);
    if (qx) {
      list.push(
        { divider: true },
        { label: translate('qxs.ask'), onSelect: () => qx.ask(m) },
        { icon: '◯', label: translate(selected ? 'qxs.clearSel' : 'qxs.select'), hint: translate('qxs.selectHint'), onSelect: () => qx.toggle(m.id) },
      );
    }
    return list;
  };
  const note = mediaNote(m);
  const attachment = m.media?.status === 'ready' ? m.media.attachment : null;
  return (
    <div
      className={`wa-msg${m.fromMe ? ' is-me' : ''}${selected ? ' is-selected' : ''}`}
      data-wa-msg={m.id}
      {...(mailOn ? drag : {})}
      {...waContextMenuProps(chat, items)}
      onMouseDown={qx ? (e) => e.shiftKey && e.preventDefault() : undefined}
      onClick={
        qx
          ? (e) => {
              if (!e.shiftKey) return;
              e.preventDefault();
              qx.toggle(m.id);
            }
          : undefined
      }
    >
      {mailOn ? <WaGrabHandle chat={chat} m={m} /> : null}
      {chat.isGroup && !m.fromMe ? <div className={`wa-author small${m.author ? '' : ' is-unknown'}`}>{waAuthorName(m)}</div> : null}
      {m.body ? (
        <div className="wa-text">
          <FormattedText text={m.body} />
        </div>
      ) : null}
      {attachment ? <AttachmentsView list={[attachment]} /> : null}
      {note ? (
        <div className="wa-media-note small muted">
          {note.text}
          {note.retry ? (
            <>
              {' '}
              <button type="button" className="link-btn" onClick={() => onRetry(m)}>
                {translate('wa.mediaRetry')}
              </button>
            </>
          ) : null}
        </div>
      ) : null}
      <div className="row wa-msg-foot small muted">
        <time dateTime={m.sentAt}>{waMessageTime(m.sentAt)}</time>
        {qx ? (
          <button
            type="button"
            className={`wa-select icon-btn${selected ? ' is-on' : ''}`}
            aria-pressed={selected}
            aria-label={translate('qxs.select')}
            title={translate('qxs.selectHint')}
            onClick={(e) => {
              e.stopPropagation();
              qx.toggle(m.id);
            }}
          >
            {selected ? '✓' : '◯'}
          </button>
        ) : null}
      </div>
    </div>
  );
}

/** Whether a drag holds an attachment of the network, which a drop turns into a public link. */
function useFileDrop(chat: WaChatInfo, onLink: (draft: ComposerFileDraft) => void) {
  const [over, setOver] = useState(false);
  const depth = useRef(0);
  const handlers = {
    onDragEnter: (e: DragEvent) => {
      if (!hasFileDrag(e.dataTransfer.types)) return;
      depth.current += 1;
      setOver(true);
    },
    onDragOver: (e: DragEvent) => {
      if (!hasFileDrag(e.dataTransfer.types)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
    },
    onDragLeave: (e: DragEvent) => {
      if (!hasFileDrag(e.dataTransfer.types)) return;
      depth.current = Math.max(0, depth.current - 1);
      if (depth.current === 0) setOver(false);
    },
    onDrop: (e: DragEvent) => {
      if (!hasFileDrag(e.dataTransfer.types)) return;
      e.preventDefault();
      depth.current = 0;
      setOver(false);
      const file = readFileDragData(e.dataTransfer);
      if (!file) return;
      const ok = waVisibilityGuard(chat.accountId, chat.jid);
      createFileLink(file.attachmentId).then(
        (link) => {
          if (ok()) onLink({ link, key: Date.now() });
        },
        (error: unknown) => {
          if (ok()) showToast(errorText(error));
        },
      );
    },
  };
  return { over, handlers };
}

export function WaChatMessages({ accountId, jid, name, isGroup, qx, active = true }: WaChatInfo & { qx?: WaQx; active?: boolean }) {
  const chat: WaChatInfo = { accountId, jid, name, isGroup };
  const [messages, setMessages] = useState<WaMessage[] | null>(null);
  const [fileDraft, setFileDraft] = useState<ComposerFileDraft | null>(null);
  const revision = useClientStore((s) => s.waRevision);
  const mailOn = useClientStore((s) => s.data?.features?.mail === true);
  const seq = useRef(0);
  const sendTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const listRef = useRef<HTMLDivElement>(null);
  const stick = useRef(true);

  const dropSendTimer = () => {
    clearTimeout(sendTimer.current);
    sendTimer.current = undefined;
  };

  const visible = useWaPrivacyReset(() => {
    seq.current += 1;
    dropSendTimer();
    setMessages(null);
  }, { accountId, jid });

  // A change of chat starts from an empty list.
  const [shownChat, setShownChat] = useState(`${accountId} ${jid}`);
  if (shownChat !== `${accountId} ${jid}`) {
    setShownChat(`${accountId} ${jid}`);
    setMessages(null);
  }

  // Only the latest load of a visible, active chat may fill the list.
  const load = useRef(() => {});
  load.current = () => {
    if (!active) return;
    const mine = ++seq.current;
    const ok = waVisibilityGuard(accountId, jid);
    clientStore.request<{ messages?: WaMessage[] }>(messagesPath(accountId, jid)).then(
      (answer) => {
        if (mine === seq.current && ok()) setMessages(answer.messages ?? []);
      },
      (error: unknown) => {
        if (mine === seq.current && ok()) showToast(errorText(error));
      },
    );
  };

  useEffect(() => {
    if (!active) return;
    const timer = setTimeout(() => load.current(), LOAD_DELAY_MS);
    return () => {
      clearTimeout(timer);
      seq.current += 1;
    };
  }, [accountId, jid, revision, active]);

  useEffect(() => dropSendTimer, [accountId, jid, revision, active]);

  useLayoutEffect(() => {
    const el = listRef.current;
    if (el && stick.current) el.scrollTop = el.scrollHeight;
  }, [messages]);

  const drop = useFileDrop(chat, setFileDraft);

  if (!visible) return null;

  const reloadSoon = () => {
    dropSendTimer();
    sendTimer.current = setTimeout(() => {
      sendTimer.current = undefined;
      load.current();
    }, RELOAD_AFTER_SEND_MS);
  };

  const retry = (m: WaMessage) => {
    const ok = waVisibilityGuard(accountId, jid);
    clientStore.request(mediaPath(accountId, jid, m.id), { method: 'POST', json: {} }).then(
      () => {
        if (ok()) load.current();
      },
      (error: unknown) => {
        if (ok()) showToast(errorText(error));
      },
    );
  };

  const list = messages ?? [];
  const newest = list[list.length - 1];
  const selectedCount = qx ? list.filter((m) => qx.selected.has(m.id)).length : 0;
  let body: ReactNode;
  if (messages === null) body = <p className="muted small wa-loading">{translate('common.loading')}</p>;
  else if (messages.length === 0) body = <p className="muted small wa-empty">{translate('wa.noMessages')}</p>;
  else body = messages.map((m) => <MessageRow key={m.id} chat={chat} m={m} mailOn={mailOn} qx={qx} onRetry={retry} />);

  return (
    <div className={`wa-chat-messages${drop.over ? ' is-drop' : ''}`} {...drop.handlers}>
      <div
        ref={listRef}
        className="wa-msg-list"
        onScroll={(e) => {
          stick.current = isNearBottom(e.currentTarget);
        }}
      >
        {body}
      </div>
      {drop.over ? (
        <div className="wa-drop-hint small" aria-live="polite">
          {'🔗 '}
          {translate('flink.dropHint')}
        </div>
      ) : null}
      {qx && selectedCount > 0 ? (
        <MessageSelectionBar
          n={selectedCount}
          onAsk={qx.askSelected}
          onClear={qx.clearSelection}
          {...(mailOn
            ? { onForward: () => openWaShare(chat, inListOrder(list, qx.selected), qx.clearSelection), forwardLabel: translate('wa.bringN', { n: selectedCount }) }
            : {})}
        />
      ) : null}
      {qx && newest && !newest.fromMe ? <ReplyForMeButton source={qx.source} host={qx.host} /> : null}
      <WaComposer accountId={accountId} jid={jid} onSent={reloadSoon} draft={qx?.draft ?? null} fileDraft={fileDraft} />
      <p className="wa-foot small muted">{translate('grid.waFoot')}</p>
    </div>
  );
}
