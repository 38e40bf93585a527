import { useState } from 'react';
import { useClientStore } from '../core/store/clientStore';
import { DndStrip } from '../conversations';
import { PageQuickActions } from '../frame/extensions';
import { translate } from '../frame/i18n';
import { SearchField } from '../frame/quick';
import type { QuickSection } from '../frame/quick/search';
import { DirectsList } from './GroupsLists';
import { privateChats } from './lists';
import type { ListScreenPieces } from './screenPieces';

const ORDER: readonly QuickSection[] = ['chats', 'people', 'groups'];

/** The page of the user's private chats. */
export function DirectsScreen({ pieces }: { pieces: ListScreenPieces }) {
  const [query, setQuery] = useState('');
  const hasChats = useClientStore((s) => (s.data ? privateChats(s.data).length > 0 : false));
  const searching = query.trim() !== '';
  let body;
  if (searching) body = pieces.results(query, ORDER);
  else if (hasChats) body = <DirectsList tab="all" activeConv={null} />;
  else {
    body = (
      <div className="empty">
        <p>{translate('dms.empty')}</p>
        <button type="button" className="btn small" onClick={pieces.openCompose}>
          ✎ {translate('dms.new')}
        </button>
      </div>
    );
  }
  return (
    <div className="page">
      <div className="page-narrow list">
        <div className="page-head">
          <h1>{translate('nav.dms')}</h1>
          <div className="page-head-actions">
            <PageQuickActions />
          </div>
        </div>
        <DndStrip />
        <SearchField value={query} onChange={setQuery} placeholder={translate('dm.search')} order={ORDER} />
        <div className="card side-card">{body}</div>
      </div>
    </div>
  );
}
