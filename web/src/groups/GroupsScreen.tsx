import { useState } from 'react';
import { DndStrip } from '../conversations';
import { PageQuickActions } from '../frame/extensions';
import { translate } from '../frame/i18n';
import { SearchField } from '../frame/quick';
import type { QuickSection } from '../frame/quick/search';
import { GroupsList, ListViewButton } from './GroupsLists';
import { groupsViewStore, useGroupsView } from './listStores';
import type { ListScreenPieces } from './screenPieces';

const ORDER: readonly QuickSection[] = ['groups', 'people', 'chats'];

function GroupsViewSwitch() {
  const view = useGroupsView();
  return (
    <div className="seg groups-view-switch" role="group" aria-label={translate('inbox.view')}>
      {(['list', 'tree'] as const).map((v) => (
        <button key={v} type="button" aria-pressed={view === v} onClick={() => groupsViewStore.set(v)}>
          {translate(v === 'list' ? 'inbox.list' : 'inbox.tree')}
        </button>
      ))}
    </div>
  );
}

/** The page of the user's groups: the tree or the flat list, with a search over groups, people and chats. */
export function GroupsScreen({ pieces }: { pieces: ListScreenPieces }) {
  const [query, setQuery] = useState('');
  const view = useGroupsView();
  const searching = query.trim() !== '';
  return (
    <div className="page">
      <div className="page-narrow list groups-page">
        <div className="page-head">
          {view === 'tree' ? <ListViewButton /> : null}
          <h1 className="grow">{translate('nav.groups')}</h1>
          <div className="page-head-actions">
            <PageQuickActions />
          </div>
        </div>
        <DndStrip />
        <SearchField value={query} onChange={setQuery} placeholder={translate('grp.search')} order={ORDER} />
        {searching ? null : <GroupsViewSwitch />}
        <div className="card side-card">{searching ? pieces.results(query, ORDER) : <GroupsList tab="all" activeConv={null} />}</div>
      </div>
    </div>
  );
}
