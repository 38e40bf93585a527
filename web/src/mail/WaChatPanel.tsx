// The chat beside the WhatsApp list: its latest messages as plain text and the chat's settings (category,
// pins, sharing, the reading list and the conversation it feeds).
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import type { WaChat, WaMessage } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { translate } from '../frame/i18n';
import { conversationTitle } from '../frame/kit';
import type { MenuItem } from '../frame/overlays';
import { navigate } from '../frame/router';
import { waApi, type WaChatPatch } from './waApi';
import { waAuthorName, waMessageTime } from './waChatRules';
import { isWaGroup, waChatPath } from './waChats';
import { openWaShare, useWaMessageDrag, WaGrabHandle, waMessageMenuItems, type WaChatInfo } from './WaChatMessages';
import { WaCategoryChooser } from './WaChatCard';
import { waPlaceMenuItems } from './waMenus';
import { openWaMenuBelow, waContextMenuProps, waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';
import './waChat.css';
import './whatsapp.css';

const DESCRIPTION_MAX = 300;

export interface WaChatPanelProps {
  c: WaChat;
  revision: number;
  onClose: () => void;
  onPatch: (patch: WaChatPatch) => void;
  onChanged: (chat: WaChat) => void;
}

function PanelMessage({ chat, m, mailOn }: { chat: WaChatInfo; m: WaMessage; mailOn: boolean }) {
  const drag = useWaMessageDrag(chat, m);
  return (
    <div
      className={`wa-msg${m.fromMe ? ' is-me' : ''}`}
      data-wa-msg={m.id}
      tabIndex={mailOn ? 0 : undefined}
      {...(mailOn ? { ...drag, ...waContextMenuProps(chat, () => waMessageMenuItems(chat, m, true)) } : {})}
    >
      {mailOn ? <WaGrabHandle chat={chat} m={m} /> : null}
      {chat.isGroup && !m.fromMe ? <div className={`wa-author small${m.author ? '' : ' is-unknown'}`}>{waAuthorName(m)}</div> : null}
      {m.body ? <div className="wa-text">{m.body}</div> : null}
      <div className="row wa-msg-foot small muted">
        {mailOn ? (
          <button type="button" className="link-btn wa-bring-short" title={translate('wa.bring')} onClick={() => openWaShare(chat, m)}>
            {'⤴ '}
            {translate('wa.bringShort')}
          </button>
        ) : null}
        <time dateTime={m.sentAt}>{waMessageTime(m.sentAt)}</time>
      </div>
    </div>
  );
}

function PlaceButton({ c, item }: { c: WaChat; item: MenuItem }) {
  const label = item.label ?? '';
  const text = item.icon && !label.startsWith('📌') ? `${item.icon} ${label}` : label;
  const sub = item.items;
  return (
    <button
      type="button"
      className={`btn small${item.danger ? ' ghost' : ''}`}
      onClick={(event) => (sub ? openWaMenuBelow(c, event.currentTarget, sub) : item.onSelect?.())}
    >
      {text}
      {sub ? ' ▾' : ''}
    </button>
  );
}

/** Which conversation a chat's new messages are forwarded to: any the user may post in but a direct one. */
function LinkField({ c, onPatch }: { c: WaChat; onPatch: (patch: WaChatPatch) => void }) {
  const data = useClientStore((s) => s.data);
  const choices = (data?.conversations ?? [])
    .filter((conv) => conv.kind !== 'direct' && conv.canPost !== false)
    .map((conv) => {
      const workspace = conv.workspaceId ? data?.workspaces?.find((w) => w.id === conv.workspaceId)?.name : null;
      return { id: conv.id, text: data ? `${conversationTitle(data, conv)}${workspace ? ` · ${workspace}` : ''}` : conv.id };
    });
  const linked = c.linkedConversationId ? data?.conversations.find((conv) => conv.id === c.linkedConversationId) : undefined;
  return (
    <div className="wa-panel-link">
      <label className="small">
        {translate('wa.linkTo')}
        <select className="input" value={c.linkedConversationId ?? ''} onChange={(event) => onPatch({ linkedConversationId: event.target.value || null })}>
          <option value="">{translate('wa.notLinked')}</option>
          {choices.map((choice) => (
            <option key={choice.id} value={choice.id}>
              {choice.text}
            </option>
          ))}
        </select>
      </label>
      <p className="small muted">
        {c.linkedConversationId ? (
          <>
            {translate('wa.linkedHint')}{' '}
            <a
              href={`/c/${c.linkedConversationId}`}
              onClick={(event) => {
                event.preventDefault();
                navigate(`/c/${c.linkedConversationId}`);
              }}
            >
              {linked && data ? conversationTitle(data, linked) : c.linkedConversationId}
            </a>
          </>
        ) : (
          translate('wa.linkHint')
        )}
      </p>
    </div>
  );
}

/** A chat of the WhatsApp screen opened beside its list. */
export function WaChatPanel({ c, revision, onClose, onPatch, onChanged }: WaChatPanelProps) {
  const { accountId, jid } = c;
  const group = isWaGroup(c);
  const name = c.name || jid.split('@')[0];
  const chat: WaChatInfo = { accountId, jid, name, isGroup: group };
  const mailOn = useClientStore((s) => s.data?.features?.mail === true);
  const [messages, setMessages] = useState<WaMessage[] | null>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const latestClose = useRef(onClose);
  latestClose.current = onClose;

  const visible = useWaPrivacyReset(() => {
    setMessages(null);
    latestClose.current();
  }, { accountId, jid });

  useEffect(() => {
    let live = true;
    const ok = waVisibilityGuard(accountId, jid);
    waApi.messages<WaMessage>({ accountId, jid }).then(
      (answer) => {
        if (live && ok()) setMessages(answer.messages ?? []);
      },
      () => {
        if (live && ok()) setMessages([]);
      },
    );
    return () => {
      live = false;
    };
  }, [accountId, jid, revision]);

  useLayoutEffect(() => {
    const el = listRef.current;
    if (el) el.scrollTop = el.scrollHeight;
  }, [messages]);

  if (!visible) return null;

  let body: ReactNode;
  if (messages === null) body = <p className="muted small wa-loading">{translate('common.loading')}</p>;
  else if (messages.length === 0) body = <p className="muted small wa-empty">{translate('wa.noMessages')}</p>;
  else body = messages.map((m) => <PanelMessage key={m.id} chat={chat} m={m} mailOn={mailOn} />);

  return (
    <aside className="wa-panel card" data-wa-panel={`${accountId}:${jid}`} aria-label={name}>
      <div className="row wa-panel-head">
        <h2 className="grow wa-panel-name">{name}</h2>
        <a
          className="icon-btn"
          href={waChatPath(c)}
          aria-label={translate('wa.openFull')}
          title={translate('wa.openFull')}
          onClick={(event) => {
            event.preventDefault();
            navigate(waChatPath(c));
          }}
        >
          ⤢
        </a>
        <PinToGridButton payload={{ kind: 'wa', accountId, jid, name, isGroup: group }} name={name} />
        <button type="button" className="icon-btn" aria-label={translate('common.close')} title={translate('common.close')} onClick={onClose}>
          ×
        </button>
      </div>
      <div className="row wa-panel-meta small">
        {c.accountLabel ? <span className="muted">{c.accountLabel}</span> : null}
        {group && c.participants ? <span className="muted">{translate('wa.members', { n: c.participants })}</span> : null}
        <WaCategoryChooser c={c} onPatch={onPatch} />
      </div>
      {c.description ? <p className="small wa-text wa-panel-description">{c.description.slice(0, DESCRIPTION_MAX)}</p> : null}
      <div ref={listRef} className="wa-msg-list wa-panel-messages">
        {body}
      </div>
      <div className="wa-panel-foot">
        {waPlaceMenuItems(c, onChanged, { withPin: false }).map((item) => (
          <PlaceButton key={item.label} c={c} item={item} />
        ))}
        <button type="button" className="btn small" onClick={() => onPatch({ pinned: !c.pinned })}>
          {c.pinned ? translate('wa.unpin') : translate('wa.pin')}
        </button>
        <button type="button" className="btn small" onClick={() => onPatch({ hidden: !c.hidden })}>
          {translate(c.hidden ? 'wa.unhide' : 'wa.hide')}
        </button>
        <button type="button" className="btn small" title={translate('wa.shareChatHint')} onClick={() => onPatch({ integrationsShared: !c.integrationsShared })}>
          {translate(c.integrationsShared ? 'wa.unshareChat' : 'wa.shareChat')}
        </button>
        <button type="button" className="btn small" title={translate('wa.readingHint')} onClick={() => onPatch({ readingList: !c.readingList })}>
          {translate(c.readingList ? 'wa.readingOff' : 'wa.readingOn')}
        </button>
        {c.categoryManual ? (
          <button type="button" className="btn small" onClick={() => onPatch({ category: null })}>
            {translate('wa.resetCategory')}
          </button>
        ) : null}
      </div>
      <LinkField c={c} onPatch={onPatch} />
    </aside>
  );
}
