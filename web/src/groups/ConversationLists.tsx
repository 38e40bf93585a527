import { Suspense, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import type { Conversation } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import {
  bucketConversations,
  compareConversations,
  isAssistantDirect,
  isSelfChat,
  meAsPerson,
  PersonAvatar,
  waChatKey,
  withThreadUnread,
} from '../frame/kit';
import { openContextMenu, type MenuItem } from '../frame/overlays';
import { navigate, withBase } from '../frame/router';
import { lazyScreen } from '../frame/screens/lazyScreen';
import { openAssistantChat, openNotesChat } from '../assistant/assistantEntry';
import { ConversationRow } from './ConversationRow';
import { foldActions, foldMenuItems } from './foldMenu';
import { GroupRow } from './GroupRow';
import { flattenGroupTree, type GroupEntry, type GroupSection } from './groupTree';
import { useGroupTree, useListData } from './useGroupTree';
import { groupsViewStore, useGroupsView, useOpenTaskLists } from './listStores';
import { directEntries, inboxEntries, waEntries, type ListEntry } from './lists';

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

type MixedItem = { kind: 'group'; g: GroupEntry; ws: ReturnType<typeof flattenGroupTree>[number]['ws'] } | ListEntry;

const itemConversation = (item: MixedItem): Conversation => (item.kind === 'group' ? item.g.conv : item.c);
const itemKey = (item: MixedItem) => (item.kind === 'group' ? item.g.conv.id : item.c.id);

function renderItem(item: MixedItem, activeConv: string | null, issuesOpen: ReadonlySet<string>): ReactNode {
  if (item.kind === 'group') {
    return <GroupRow key={itemKey(item)} g={item.g} ws={item.ws} issuesOpen={issuesOpen} active={activeConv === item.g.conv.id} label={item.g.label} preview showOrg />;
  }
  if (item.kind === 'wa') return <WaInboxRow key={item.c.id} entry={item} active={activeConv === waChatKey(item.chat)} />;
  return <ConversationRow key={item.c.id} c={item.c} active={activeConv === item.c.id} preview showOrg />;
}

/** Group entries ordered as the list orders them, each counted with its threads. */
function groupItems(sections: GroupSection[]): MixedItem[] {
  return flattenGroupTree(sections).map(({ entry, ws }) => ({ kind: 'group' as const, g: entry, ws }));
}

/** A group counts with its threads' unread and mentions where the list orders groups with their threads. */
function withThreads(item: MixedItem): Conversation {
  return item.kind === 'group' ? withThreadUnread(item.g.conv, item.g.derived) : item.c;
}

interface MixedListProps {
  items: MixedItem[];
  activeConv: string | null;
  empty: string;
  toConversation: (item: MixedItem) => Conversation;
  sepMenu?: () => MenuItem[];
}

function MixedList({ items, activeConv, empty, toConversation, sepMenu }: MixedListProps) {
  const issuesOpen = useOpenTaskLists();
  if (items.length === 0) return <p className="side-empty">{translate(empty)}</p>;
  return <BucketedList items={items} toConversation={toConversation} render={(item) => renderItem(item, activeConv, issuesOpen)} sepMenu={sepMenu} />;
}

/** The groups as one flat list, WhatsApp groups among them. */
export function GroupsFlatList({ tab, activeConv }: ListProps) {
  const tree = useGroupTree(tab);
  const items = useMemo(() => {
    if (!tree) return [];
    const wa = waEntries(tree.data, 'groups', tab);
    return [...groupItems(tree.sections), ...wa].sort((a, b) => compareConversations(withThreads(a), withThreads(b)));
  }, [tree, tab]);
  const sepMenu = tree ? () => foldMenuItems(foldActions(tree.sections)).slice(0, 2) : undefined;
  return (
    <MixedList
      items={items}
      activeConv={activeConv}
      empty={tab === 'all' ? 'groups.emptyOrg' : 'inbox.nothing'}
      toConversation={withThreads}
      sepMenu={sepMenu}
    />
  );
}

const GroupsTree = lazyScreen(() => import('./GroupsTree'), 'GroupsTree');

/** The groups tab: the tree or the flat list, as chosen. */
export function ConversationList({ tab, activeConv }: ListProps) {
  const view = useGroupsView();
  if (view !== 'tree') return <GroupsFlatList tab={tab} activeConv={activeConv} />;
  return (
    <Suspense fallback={null}>
      <GroupsTree tab={tab} activeConv={activeConv} />
    </Suspense>
  );
}

/** The sidebar's mixed list: groups, chats and placed WhatsApp chats together. */
export function InboxList({ tab, activeConv }: ListProps) {
  const tree = useGroupTree(tab);
  const items = useMemo(() => {
    if (!tree) return [];
    const rest = inboxEntries(tree.data, tab).filter((e) => e.kind === 'wa' || !(e.c.kind === 'group' || e.c.kind === 'internal'));
    return [...groupItems(tree.sections), ...rest].sort((a, b) => compareConversations(itemConversation(a), itemConversation(b)));
  }, [tree, tab]);
  return <MixedList items={items} activeConv={activeConv} empty="inbox.nothing" toConversation={itemConversation} />;
}

/** The assistant and the notes chat, first in the private chats. */
export function AssistantRows({ activeConv }: { activeConv: string | null }) {
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const assistant = data.conversations.find(isAssistantDirect);
  const notes = data.conversations.find((c) => isSelfChat(data, c));
  const unread = assistant?.unread ?? 0;
  return (
    <>
      <button type="button" className={`side-conv assistant-row${assistant && activeConv === assistant.id ? ' active' : ''}`} onClick={() => void openAssistantChat()}>
        <img src={withBase('/qx-mark.svg')} alt="" width={22} height={22} draggable={false} />
        <span className="conv-text grow">
          <b className="conv-title">qx</b>
          <span className="conv-sub">{translate('qx.rowHint')}</span>
        </span>
        {unread > 0 ? <span className="pill">{unread > 99 ? '99+' : unread}</span> : null}
      </button>
      <button type="button" className={`side-conv self-row${notes && activeConv === notes.id ? ' active' : ''}`} onClick={() => void openNotesChat()}>
        <PersonAvatar person={meAsPerson(data)} size={22} />
        <span className="conv-text grow">
          <span className="conv-title">{translate('self.title')}</span>
          <span className="conv-sub">{translate('self.rowHint')}</span>
        </span>
      </button>
    </>
  );
}

/** The list of private chats, the assistant and the notes chat on top while unfiltered. */
export function DirectsList({ tab, activeConv }: ListProps) {
  const { data } = useListData();
  const entries = useMemo(
    () => (data ? directEntries(data, tab).filter((e) => e.kind === 'wa' || !(isAssistantDirect(e.c) || isSelfChat(data, e.c))) : []),
    [data, tab],
  );
  return (
    <>
      {tab === 'all' ? <AssistantRows activeConv={activeConv} /> : null}
      <MixedList items={entries} activeConv={activeConv} empty="inbox.nothing" toConversation={itemConversation} />
    </>
  );
}

/** Where I was mentioned: the conversations that hold unread mentions of me. */
export function MentionsInbox({ activeConv }: { activeConv: string | null }) {
  return <InboxList tab="mentions" activeConv={activeConv} />;
}

/** The ☰ button: the view choice (where asked) and the folding of the tree. */
export function ListViewButton({ tab = 'all', withView = false }: { tab?: string; withView?: boolean }) {
  const tree = useGroupTree(tab);
  const view = useGroupsView();
  const label = translate(withView ? 'inbox.view' : 'grp.foldMenu');
  const open = (element: Element) => {
    const fold = tree ? foldMenuItems(foldActions(tree.sections)) : [];
    const items: MenuItem[] = withView
      ? [
          { label: translate('inbox.list'), icon: view === 'list' ? '✓' : undefined, onSelect: () => groupsViewStore.set('list') },
          { label: translate('inbox.tree'), icon: view === 'tree' ? '✓' : undefined, onSelect: () => groupsViewStore.set('tree') },
          ...(view === 'tree' ? [{ divider: true }, ...fold] : []),
        ]
      : fold;
    const rect = element.getBoundingClientRect();
    openContextMenu(rect.left, rect.bottom + 4, items);
  };
  return (
    <button type="button" className="icon-btn list-view-btn" title={label} aria-label={label} aria-haspopup="menu" onClick={(event) => open(event.currentTarget)}>
      ☰
    </button>
  );
}
