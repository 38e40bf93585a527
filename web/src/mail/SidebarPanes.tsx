// The WhatsApp chats and the mailbox as the layout's provider sidebars show them.
import { useState, type ReactNode } from 'react';
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { foldText, waInboxChats } from '../frame/kit';
import type { SidebarPaneFrame } from '../frame/layout/paneFrame';
import { navigate } from '../frame/router';

function PaneShell({ title, frame, children }: { title: string; frame: SidebarPaneFrame; children: ReactNode }) {
  return (
    <section className={`pane-typed provider-pane${frame.active ? ' is-active' : ''}`}>
      <header className="pane-head row">
        <h2 className="grow">{title}</h2>
        <button type="button" className="icon-btn" aria-pressed={frame.expanded} onClick={frame.onOnly}>
          ⤢
        </button>
        <button type="button" className="icon-btn" aria-label={translate('common.close')} onClick={frame.onClose}>
          ×
        </button>
      </header>
      {children}
    </section>
  );
}

function PaneSearch({ value, onChange }: { value: string; onChange: (v: string) => void }) {
  return (
    <div className="pane-search">
      <input type="search" className="input" value={value} aria-label={translate('common.search')} onChange={(e) => onChange(e.target.value)} />
    </div>
  );
}

/** Every WhatsApp chat placed in the inbox; a chat opens its page. */
export function WaChatsPane({ frame }: { frame: SidebarPaneFrame }) {
  const chats = useClientStore((s) => s.data?.waInbox);
  const [query, setQuery] = useState('');
  const q = foldText(query.trim());
  const shown = waInboxChats(chats, 'all').filter((c) => !q || foldText(c.name ?? c.jid).includes(q));
  return (
    <PaneShell title="WhatsApp" frame={frame}>
      <PaneSearch value={query} onChange={setQuery} />
      <div className="pane-body">
        {shown.map((chat) => (
          <button
            key={`${chat.accountId}/${chat.jid}`}
            type="button"
            className="side-conv is-wa"
            onClick={() => navigate(`/whatsapp/${chat.accountId}/${encodeURIComponent(chat.jid)}`)}
          >
            <span className="conv-title grow">{chat.name || chat.jid.split('@')[0]}</span>
            {(chat.unread ?? 0) > 0 ? <span className="pill">{chat.unread}</span> : null}
          </button>
        ))}
      </div>
    </PaneShell>
  );
}
