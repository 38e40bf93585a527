// The pieces every conversation list is made of: rows of groups, chats and WhatsApp chats, paged as the
// list scrolls, cut into runs of pinned, unread and recent under their separators.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import type { Conversation } from '../core/entities';
import { translate } from '../frame/i18n';
import { bucketConversations, waChatKey, withThreadUnread } from '../frame/kit';
import { openContextMenu, type MenuItem } from '../frame/overlays';
import { WaInboxRow } from '../mail';
import { ConversationRow } from './ConversationRow';
import { GroupRow } from './GroupRow';
import { flattenGroupTree, type GroupEntry, type GroupSection } from './groupTree';
import { useOpenTaskLists } from './listStores';
import type { ListEntry } from './lists';

export interface ListProps {
  tab: string;
  activeConv: string | null;
}

const PAGE = 150;

/** Rows come in pages as the list scrolls near its end, so a long list costs what is seen. */
export function usePagedCount(total: number) {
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

const SEPARATORS = { pinned: 'inbox.pinned', unread: 'inbox.unread', recent: 'inbox.recent' } as const;

/** Items in list order, cut into runs of pinned, unread and recent, each under its separator. */
export function BucketedList<T>({
  items,
  toConversation,
  render,
  sepMenu,
}: {
  items: readonly T[];
  toConversation: (item: T) => Conversation;
  render: (item: T) => ReactNode;
  sepMenu?: () => MenuItem[];
}) {
  const { limit, sentinel } = usePagedCount(items.length);
  const runs = bucketConversations(items.slice(0, limit), toConversation);
  return (
    <div className="side-list" role="list">
      {runs.map((run, index) => (
        <div key={`${run.bucket}-${index}`} className="side-run">
          <div
            role="separator"
            className="side-sep"
            onContextMenu={
              sepMenu
                ? (event) => {
                    event.preventDefault();
                    openContextMenu(event.clientX, event.clientY, sepMenu());
                  }
                : undefined
            }
          >
            {translate(SEPARATORS[run.bucket])}
          </div>
          {run.items.map(render)}
        </div>
      ))}
      {limit < items.length ? <div ref={sentinel} className="side-more" aria-hidden="true" /> : null}
    </div>
  );
}

export type MixedItem = { kind: 'group'; g: GroupEntry; ws: ReturnType<typeof flattenGroupTree>[number]['ws'] } | ListEntry;

export const itemConversation = (item: MixedItem): Conversation => (item.kind === 'group' ? item.g.conv : item.c);
const itemKey = (item: MixedItem) => (item.kind === 'group' ? item.g.conv.id : item.c.id);

function renderItem(item: MixedItem, activeConv: string | null, issuesOpen: ReadonlySet<string>): ReactNode {
  if (item.kind === 'group') {
    return <GroupRow key={itemKey(item)} g={item.g} ws={item.ws} issuesOpen={issuesOpen} active={activeConv === item.g.conv.id} label={item.g.label} preview showOrg />;
  }
  if (item.kind === 'wa') return <WaInboxRow key={item.c.id} w={item.chat} active={activeConv === waChatKey(item.chat)} />;
  return <ConversationRow key={item.c.id} c={item.c} active={activeConv === item.c.id} preview showOrg />;
}

/** Group entries ordered as the list orders them, each counted with its threads. */
export function groupItems(sections: GroupSection[]): MixedItem[] {
  return flattenGroupTree(sections).map(({ entry, ws }) => ({ kind: 'group' as const, g: entry, ws }));
}

/** A group counts with its threads' unread and mentions where the list orders groups with their threads. */
export function withThreads(item: MixedItem): Conversation {
  return item.kind === 'group' ? withThreadUnread(item.g.conv, item.g.derived) : item.c;
}

interface MixedListProps {
  items: MixedItem[];
  activeConv: string | null;
  empty: string;
  toConversation: (item: MixedItem) => Conversation;
  sepMenu?: () => MenuItem[];
}

export function MixedList({ items, activeConv, empty, toConversation, sepMenu }: MixedListProps) {
  const issuesOpen = useOpenTaskLists();
  if (items.length === 0) return <p className="side-list-empty">{translate(empty)}</p>;
  return <BucketedList items={items} toConversation={toConversation} render={(item) => renderItem(item, activeConv, issuesOpen)} sepMenu={sepMenu} />;
}

/** The groups as one flat list, WhatsApp groups among them. */
