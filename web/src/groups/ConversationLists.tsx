// The sidebar's lists: the mixed list shows first; the other tabs' lists load when first shown.
import { Suspense, useMemo } from 'react';
import { compareConversations } from '../frame/kit';
import { PinnedMailList } from '../mail';
import { lazyScreen } from '../frame/screens/lazyScreen';
import { groupItems, itemConversation, MixedList, type ListProps } from './listPieces';
import { inboxEntries } from './lists';
import { useGroupTree } from './useGroupTree';

const GroupsList = lazyScreen(() => import('./GroupsLists'), 'GroupsList');
const LazyDirectsList = lazyScreen(() => import('./GroupsLists'), 'DirectsList');
const LazyListViewButton = lazyScreen(() => import('./GroupsLists'), 'ListViewButton');
const LazyMentionsInbox = lazyScreen(() => import('./MentionsInbox'), 'MentionsInbox');

/** The groups tab: the tree or the flat list, as chosen. */
export function ConversationList(props: ListProps) {
  return (
    <Suspense fallback={null}>
      <GroupsList {...props} />
    </Suspense>
  );
}

/** The list of private chats, the assistant and the notes chat on top while unfiltered. */
export function DirectsList(props: ListProps) {
  return (
    <Suspense fallback={null}>
      <LazyDirectsList {...props} />
    </Suspense>
  );
}

/** The ☰ button: the view choice (where asked) and the folding of the tree. */
export function ListViewButton(props: { tab?: string; withView?: boolean }) {
  return (
    <Suspense fallback={null}>
      <LazyListViewButton {...props} />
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
  const list = <MixedList items={items} activeConv={activeConv} empty="inbox.nothing" toConversation={itemConversation} />;
  if (tab !== 'all') return list;
  return (
    <>
      <PinnedMailList where="main" />
      {list}
    </>
  );
}

/** Where I was mentioned: each mention of me, to open, mark read or answer in place. */
export function MentionsInbox() {
  return (
    <Suspense fallback={null}>
      <LazyMentionsInbox />
    </Suspense>
  );
}

