import { Suspense, useEffect, useRef, useState, type RefObject } from 'react';
import type { Bootstrap } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { DndStrip } from '../../conversations/quiet/dnd';
import { NotificationPrompt } from '../../frame/notices/NotificationPrompt';
import { ConversationList, DirectsList, InboxList, ListViewButton, MentionsInbox } from '../../groups/ConversationLists';
import { privateChats } from '../../groups/lists';
import { translate } from '../../frame/i18n';
import { SearchField, sidebarSearchHint, useQuickSearch } from '../../frame/quick';
import { openComposeDialog, openQuickMenu } from '../quick/QuickActions';
import { QuickSearchResults } from '../quick/QuickSearchResults';
import { quickSearchKeys, quickSearchShortcut } from '../../frame/quick/platform';
import type { QuickSection } from '../../frame/quick/search';
import { type Route } from '../../frame/router';
import { lazyScreen } from '../../frame/screens/lazyScreen';
import { matchesHomeFilter, readHomeFilter, storeHomeFilter, type HomeFilter } from '../../frame/layout/homeFilter';
import { mentionTotal } from './railCounts';
import { useSidebarTab } from './sidebarTab';
import './sidebar.css';

const SIDEBAR_ORDER: readonly QuickSection[] = ['chats', 'groups', 'people'];

export function QuickBar() {
  const shortcut = quickSearchShortcut();
  return (
    <div className="quick-bar">
      <button
        type="button"
        className="quick-chat grow"
        title={translate('chat.quickHint', { key: shortcut })}
        aria-keyshortcuts={quickSearchKeys()}
        onClick={openComposeDialog}
      >
        <span aria-hidden="true">✎</span>
        <span className="grow">{translate('chat.quick')}</span>
        <kbd>{shortcut}</kbd>
      </button>
      <button
        type="button"
        className="icon-btn quick-create-side"
        aria-haspopup="menu"
        title={translate('quick.create')}
        aria-label={translate('quick.create')}
        onClick={(event) => openQuickMenu(event.currentTarget)}
      >
        ＋
      </button>
    </div>
  );
}

export function HomeFilterButtons({ d, filter, onFilter }: { d: Bootstrap; filter: HomeFilter; onFilter: (f: HomeFilter) => void }) {
  const unread = d.conversations.filter((c) => matchesHomeFilter(c, 'unread')).length;
  const mentions = mentionTotal(d.conversations);
  const toggle = (f: HomeFilter) => onFilter(filter === f ? 'all' : f);
  return (
    <div className="side-filters" role="group" aria-label={translate('inbox.filters')}>
      <button type="button" aria-pressed={filter === 'unread'} onClick={() => toggle('unread')}>
        ● {translate('inbox.fUnread')}
        {unread > 0 ? <span className="side-filter-n">{unread}</span> : null}
      </button>
      <button type="button" aria-pressed={filter === 'mentions'} onClick={() => toggle('mentions')}>
        @ {translate('inbox.fMentions')}
        {mentions > 0 ? <span className="side-filter-n">{mentions}</span> : null}
      </button>
    </div>
  );
}

/** The active list item: the conversation, or the WhatsApp chat, the page shows. */
function activeItem(route: Route): string | null {
  if (route.name === 'conversation') return route.id ?? null;
  if (route.name === 'waChat') return `wa:${route.accountId}:${route.jid}`;
  return null;
}

// The message search runs once something is typed, so its results load then.
const MessageSearchResults = lazyScreen(() => import('../../calls/MessageSearchResults'), 'MessageSearchResults');

function ResultsWithMessages({ query }: { query: string }) {
  const results = useQuickSearch(query);
  const hasQuick = results.people.length + results.groups.length + results.chats.length > 0;
  return (
    <>
      <QuickSearchResults query={query} order={SIDEBAR_ORDER} withMessages />
      <Suspense fallback={null}>
        <MessageSearchResults query={query} hasQuick={hasQuick} />
      </Suspense>
    </>
  );
}

export function ChatSidebar({ route, searchRef }: { route: Route; searchRef: RefObject<HTMLInputElement | null> }) {
  const d = useClientStore((s) => s.data);
  const tab = useSidebarTab();
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<HomeFilter>(readHomeFilter);
  const placeKey = `${route.name}/${route.id ?? ''}`;
  const lastPlace = useRef(placeKey);
  useEffect(() => {
    if (lastPlace.current !== placeKey) setQuery('');
    lastPlace.current = placeKey;
  }, [placeKey]);

  const chooseFilter = (next: HomeFilter) => {
    setFilter(next);
    storeHomeFilter(next);
  };

  const active = activeItem(route);
  const listTab = tab === 'groups' || tab === 'dms' ? tab : 'all';
  const searching = query.trim() !== '';
  let list = null;
  if (searching) list = <ResultsWithMessages query={query} />;
  else if (filter === 'mentions') list = <MentionsInbox />;
  else if (listTab === 'groups') list = <ConversationList tab={filter} activeConv={active} />;
  else if (listTab === 'dms') {
    list = (
      <>
        <DirectsList tab={filter} activeConv={active} />
        {d && privateChats(d, filter).length === 0 ? (
          <button type="button" className="btn small side-new" onClick={openComposeDialog}>
            ✎ {translate('dms.new')}
          </button>
        ) : null}
      </>
    );
  } else list = <InboxList tab={filter} activeConv={active} />;

  return (
    <div className="chat-sidebar">
      <QuickBar />
      <DndStrip />
      <SearchField
        value={query}
        onChange={setQuery}
        placeholder={translate('side.searchChats')}
        order={SIDEBAR_ORDER}
        inputRef={searchRef}
        hint={sidebarSearchHint()}
      />
      <NotificationPrompt />
      {!searching && d ? (
        <>
          <h2 className="side-title">
            {translate(listTab === 'groups' ? 'nav.groups' : listTab === 'dms' ? 'side.dmsTitle' : 'side.allTitle')}
            {listTab === 'groups' ? <ListViewButton tab={filter} withView /> : null}
          </h2>
          <HomeFilterButtons d={d} filter={filter} onFilter={chooseFilter} />
        </>
      ) : null}
      <div className="side-scroll">{list}</div>
    </div>
  );
}
