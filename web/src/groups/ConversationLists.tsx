import { useEffect, useRef, useState } from 'react';
import type { Bootstrap } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { waChatKey } from '../frame/kit';
import { navigate } from '../frame/router';
import { ConversationRow } from './ConversationRow';
import { directEntries, groupListEntries, inboxEntries, type ListEntry } from './lists';

interface ListProps {
  tab: string;
  activeConv: string | null;
}

function WaInboxRow({ entry, active }: { entry: Extract<ListEntry, { kind: 'wa' }>; active: boolean }) {
  const { chat } = entry;
  const unread = chat.unread ?? 0;
  return (
    <a
      href={`/whatsapp/${chat.accountId}/${encodeURIComponent(chat.jid)}`}
      className={`side-conv is-wa${active ? ' active' : ''}${unread > 0 ? ' unread' : ''}`}
      onClick={(event) => {
        event.preventDefault();
        navigate(`/whatsapp/${chat.accountId}/${encodeURIComponent(chat.jid)}`);
      }}
    >
      <span className="hash">🟢</span>
      <span className="conv-title grow">{chat.name || chat.jid.split('@')[0]}</span>
      {unread > 0 ? <span className="pill">{unread > 99 ? '99+' : unread}</span> : null}
    </a>
  );
}

const PAGE = 150;

/** Rows come in pages as the list scrolls near its end, so a long list costs what is seen. */
function usePagedCount(total: number) {
  const [limit, setLimit] = useState(PAGE);
  const sentinel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const el = sentinel.current;
    if (!el || limit >= total) return;
    const observer = new IntersectionObserver((seen) => {
      if (seen.some((e) => e.isIntersecting)) setLimit((n) => n + PAGE);
    }, { rootMargin: '600px' });
    observer.observe(el);
    return () => observer.disconnect();
  }, [limit, total]);
  return { limit, sentinel };
}

function EntryList({ entries, activeConv, groupsWithWs }: { entries: ListEntry[]; activeConv: string | null; groupsWithWs?: boolean }) {
  const { limit, sentinel } = usePagedCount(entries.length);
  if (entries.length === 0) return <p className="side-empty">{translate('inbox.nothing')}</p>;
  return (
    <div className="side-list" role="list">
      {entries.slice(0, limit).map((entry) =>
        entry.kind === 'wa' ? (
          <WaInboxRow key={entry.c.id} entry={entry} active={activeConv === waChatKey(entry.chat)} />
        ) : (
          <ConversationRow
            key={entry.c.id}
            c={entry.c}
            active={activeConv === entry.c.id}
            preview
            showOrg
            showWs={groupsWithWs && Boolean(entry.c.workspaceId)}
            threadUnread={entry.threadUnread}
          />
        ),
      )}
      {limit < entries.length ? <div ref={sentinel} className="side-more" aria-hidden="true" /> : null}
    </div>
  );
}

function useEntries(build: (data: Bootstrap, tab: string) => ListEntry[], tab: string): ListEntry[] {
  const data = useClientStore((s) => s.data);
  return data ? build(data, tab) : [];
}

/** The sidebar's mixed list: groups, chats and placed WhatsApp chats together. */
export function InboxList({ tab, activeConv }: ListProps) {
  return <EntryList entries={useEntries(inboxEntries, tab)} activeConv={activeConv} groupsWithWs />;
}

/** The list of the groups tab, as one flat list. */
export function ConversationList({ tab, activeConv }: ListProps) {
  return <EntryList entries={useEntries(groupListEntries, tab)} activeConv={activeConv} groupsWithWs />;
}

/** The list of private chats. */
export function DirectsList({ tab, activeConv }: ListProps) {
  return <EntryList entries={useEntries(directEntries, tab)} activeConv={activeConv} />;
}

/** Where I was mentioned: the conversations that hold unread mentions of me. */
export function MentionsInbox({ activeConv }: { activeConv: string | null }) {
  return <EntryList entries={useEntries(inboxEntries, 'mentions')} activeConv={activeConv} groupsWithWs />;
}
