import type { WaCategory, WaChat } from '../core/entities';
import { setGridDragData } from '../frame/grid/dragData';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { translate } from '../frame/i18n';
import { waCategories, waCategoryIcons, isWaGroup, waListTime } from './waChats';
import { waPlaceMenuItems } from './waMenus';
import { openWaMenuBelow, waContextMenuProps } from '../frame/privacy/waPrivacyGuard';
import type { WaChatPatch } from './waApi';
import './whatsapp.css';

export interface WaChatCardProps {
  c: WaChat;
  active: boolean;
  /** More than one account is listed: each card names its account. */
  multi: boolean;
  onOpen: () => void;
  onPatch: (patch: WaChatPatch) => void;
  onChanged?: (chat: WaChat) => void;
}

function placeTag(chat: WaChat): string | null {
  if (!chat.inboxPlace) return null;
  return `${chat.inboxPinnedAt ? '📌 ' : '⤴ '}${translate(chat.inboxPlace === 'groups' ? 'nav.groups' : 'nav.dms')}`;
}

/** The category of a chat, chosen by hand. */
export function WaCategoryChooser({ c, onPatch, className, title }: { c: WaChat; onPatch: (patch: WaChatPatch) => void; className?: string; title?: string }) {
  return (
    <select
      className={`input${className ? ` ${className}` : ''}`}
      aria-label={translate('wa.category')}
      title={title}
      value={c.category ?? ''}
      onChange={(event) => onPatch({ category: event.target.value as WaCategory })}
    >
      {c.category ? null : <option value="" />}
      {waCategories.map((category) => (
        <option key={category} value={category}>
          {waCategoryIcons[category]} {translate(`wa.cat.${category}`)}
        </option>
      ))}
    </select>
  );
}

/** One chat of a WhatsApp list: opens it, places it among the conversations and sorts it. */
export function WaChatCard({ c, active, multi, onOpen, onPatch, onChanged }: WaChatCardProps) {
  const group = isWaGroup(c);
  const name = c.name || c.jid.split('@')[0];
  const unread = c.unread ?? 0;
  const members = group && c.participants ? c.participants : 0;
  const preview = c.lastPreview || (members ? translate('wa.members', { n: members }) : '');
  const place = placeTag(c);
  const classes = ['wa-chat-card'];
  if (active) classes.push('is-active');
  if (unread > 0) classes.push('is-unread');
  return (
    <div
      className={classes.join(' ')}
      data-wa-chat={`${c.accountId}:${c.jid}`}
      draggable
      onDragStart={(event) => setGridDragData(event, 'wa', { accountId: c.accountId, jid: c.jid, name, isGroup: group }, name)}
      {...waContextMenuProps(c, () => waPlaceMenuItems(c, onChanged))}
    >
      <button type="button" className="wa-chat-open" onClick={onOpen}>
        <span className="wa-chat-icon" aria-hidden="true">
          {group ? '👥' : c.category ? waCategoryIcons[c.category] : waCategoryIcons.otros}
        </span>
        <span className="wa-chat-card-main">
          <span className="wa-chat-top">
            <span className="wa-chat-name">
              {c.pinned ? '📌 ' : ''}
              {name}
            </span>
            <span className="wa-chat-time small muted">{waListTime(c.lastMessageAt)}</span>
          </span>
          <span className="wa-chat-preview small muted">{preview}</span>
          <span className="wa-chat-tags small">
            {multi && c.accountLabel ? <span className="wa-tag">{c.accountLabel}</span> : null}
            {members ? <span className="wa-tag">👥 {members}</span> : null}
            {c.linkedConversationId ? <span className="wa-tag">⇄ tolmur</span> : null}
            {place ? <span className="wa-tag wa-tag-place">{place}</span> : null}
          </span>
        </span>
        {unread > 0 ? <span className="pill">{unread > 99 ? '99+' : unread}</span> : null}
      </button>
      <PinToGridButton payload={{ kind: 'wa', accountId: c.accountId, jid: c.jid, name, isGroup: group }} name={name} />
      <button
        type="button"
        className="icon-btn wa-chat-more"
        aria-label={translate('menu.open')}
        title={translate('wa.moveToInbox')}
        onClick={(event) => openWaMenuBelow(c, event.currentTarget, waPlaceMenuItems(c, onChanged))}
      >
        ⋯
      </button>
      <WaCategoryChooser c={c} onPatch={onPatch} className="wa-chat-category" title={translate(c.categoryManual ? 'wa.manual' : 'wa.suggested')} />
    </div>
  );
}
