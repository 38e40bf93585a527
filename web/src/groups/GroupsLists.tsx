// The lists of the groups and private-chats tabs and the ☰ button, loaded when one of them first shows.
import { Suspense, useMemo } from 'react';
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { compareConversations, isAssistantDirect, isSelfChat, meAsPerson, PersonAvatar } from '../frame/kit';
import { openContextMenu, type MenuItem } from '../frame/overlays';
import { withBase } from '../frame/router';
import { lazyScreen } from '../frame/screens/lazyScreen';
import { openAssistantChat, openNotesChat } from '../assistant';
import { PinnedMailList } from '../mail';
import { foldActions, foldMenuItems } from './foldMenu';
import { groupItems, itemConversation, MixedList, withThreads, type ListProps } from './listPieces';
import { directEntries, waEntries } from './lists';
import { buildGroupTree } from './groupTree';
import { groupsViewStore, useGroupsView } from './listStores';
import { useGroupTree, useListData } from './useGroupTree';

export function GroupsFlatList({ tab, activeConv }: ListProps) {
  const tree = useGroupTree(tab);
  const items = useMemo(() => {
    if (!tree) return [];
    const wa = waEntries(tree.data, 'groups', tab);
    const keyed = [...groupItems(tree.sections), ...wa].map((item) => ({ item, c: withThreads(item) }));
    return keyed.sort((a, b) => compareConversations(a.c, b.c)).map((k) => k.item);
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
export function GroupsList({ tab, activeConv }: ListProps) {
  const view = useGroupsView();
  if (view !== 'tree') return <GroupsFlatList tab={tab} activeConv={activeConv} />;
  return (
    <Suspense fallback={null}>
      <GroupsTree tab={tab} activeConv={activeConv} />
    </Suspense>
  );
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
          <span className="side-conv-sub">{translate('qx.rowHint')}</span>
        </span>
        {unread > 0 ? <span className="pill">{unread > 99 ? '99+' : unread}</span> : null}
      </button>
      <button type="button" className={`side-conv self-row${notes && activeConv === notes.id ? ' active' : ''}`} onClick={() => void openNotesChat()}>
        <PersonAvatar person={meAsPerson(data)} size={22} />
        <span className="conv-text grow">
          <span className="conv-title">{translate('self.title')}</span>
          <span className="side-conv-sub">{translate('self.rowHint')}</span>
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
      {tab === 'all' ? (
        <>
          <AssistantRows activeConv={activeConv} />
          <PinnedMailList where="main" />
        </>
      ) : null}
      <MixedList items={entries} activeConv={activeConv} empty="inbox.nothing" toConversation={itemConversation} />
    </>
  );
}

/** The ☰ button: the view choice (where asked) and the folding of the tree. */
export function ListViewButton({ tab = 'all', withView = false }: { tab?: string; withView?: boolean }) {
  const { data, tasks } = useListData();
  const view = useGroupsView();
  const label = translate(withView ? 'inbox.view' : 'grp.foldMenu');
  // The tree is built when the menu opens, not at every change of the lists.
  const open = (element: Element) => {
    const fold = data ? foldMenuItems(foldActions(buildGroupTree(data, tasks, tab))) : [];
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
