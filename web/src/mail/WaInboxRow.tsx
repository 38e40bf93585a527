// A WhatsApp chat among the conversations of the main lists, and its avatar.
import type { WaChat } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { setGridDragData } from '../frame/grid/dragData';
import { translate } from '../frame/i18n';
import { formatListTime, initials, waChatKey } from '../frame/kit';
import { navigate } from '../frame/router';
import { isWaGroup, waChatPath } from './waChats';
import { waInboxMenuItems } from './waMenus';
import { waContextMenuProps } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';
import './whatsapp.css';

const ignore = () => undefined;

/** The inbox entry of a chat while the chat may be seen, else null. */
export function useWaInboxChat(accountId: string, jid: string): WaChat | null {
  const visible = useWaPrivacyReset(ignore, { accountId, jid });
  const chat = useClientStore((s) => s.data?.waInbox.find((c) => c.accountId === accountId && c.jid === jid) ?? null);
  return visible ? chat : null;
}

export function WaInboxAvatar({ w, size = 32 }: { w: WaChat; size?: number }) {
  const name = w.name || w.jid.split('@')[0];
  const badge = Math.max(12, Math.round(size * 0.45));
  return (
    <span className="wa-avatar" style={{ width: size, height: size, fontSize: Math.round(size * 0.38) }} aria-hidden="true">
      {isWaGroup(w) ? '👥' : initials(name)}
      <span className="wa-avatar-badge" style={{ width: badge, height: badge, fontSize: Math.round(badge * 0.7) }}>
        ✆
      </span>
    </span>
  );
}

export function WaInboxRow({ w, active, preview = true }: { w: WaChat; active: boolean; preview?: boolean }) {
  const visible = useWaPrivacyReset(ignore, { accountId: w.accountId, jid: w.jid });
  if (!visible) return null;
  const name = w.name || w.jid.split('@')[0];
  const unread = w.unread ?? 0;
  const off = Boolean(w.accountStatus) && w.accountStatus !== 'connected';
  const second = off ? translate('wa.disconnected') : `WhatsApp · ${w.accountLabel ?? ''}`;
  const className = ['side-conv', 'is-wa', preview && 'has-preview', active && 'active', unread > 0 && 'unread', off && 'is-off'].filter(Boolean).join(' ');
  const pin = w.inboxPinnedAt ? (
    <span title={translate('side.pinned')} aria-label={translate('side.pinned')}>
      📌
    </span>
  ) : null;
  const count = unread > 0 ? <span className="pill">{unread > 99 ? '99+' : unread}</span> : null;
  return (
    <a
      href={waChatPath(w)}
      className={className}
      aria-current={active ? 'page' : undefined}
      data-wa={waChatKey(w)}
      draggable
      onDragStart={(event) => setGridDragData(event, 'wa', { accountId: w.accountId, jid: w.jid, name, isGroup: isWaGroup(w) }, name)}
      onClick={(event) => {
        if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey) return;
        event.preventDefault();
        if (!clientStore.isWaChatVisible(w.accountId, w.jid)) return;
        clientStore.markWaInboxRead(w.accountId, w.jid);
        navigate(waChatPath(w));
      }}
      {...waContextMenuProps(w, () => waInboxMenuItems(w))}
    >
      <WaInboxAvatar w={w} size={preview ? 32 : 22} />
      <span className="conv-text grow">
        <span className="conv-line">
          <span className="conv-title grow">{name}</span>
          {pin}
          {preview ? <span className="conv-time">{formatListTime(w.lastMessageAt)}</span> : count}
        </span>
        <span className="side-conv-sub">{second}</span>
        {preview ? (
          <span className="conv-line">
            <span className="conv-preview grow">{off ? '' : (w.lastPreview ?? '')}</span>
            {count}
          </span>
        ) : null}
      </span>
    </a>
  );
}
