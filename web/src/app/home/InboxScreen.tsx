// Every conversation of the user as cards, with a filter and a title search.
import { useState } from 'react';
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';
import { openComposeDialog } from '../quick/QuickActions';
import { ConversationCard } from './ConversationCard';

type InboxFilter = 'all' | 'unread' | 'direct';
const FILTERS: [InboxFilter, string][] = [
  ['all', 'inbox.all'],
  ['unread', 'inbox.unread'],
  ['direct', 'inbox.directs'],
];

function matchesFilter(c: Conversation, filter: InboxFilter): boolean {
  if (filter === 'unread') return (c.unread ?? 0) > 0;
  if (filter === 'direct') return c.kind === 'direct' || c.kind === 'multi';
  return true;
}

export function InboxScreen() {
  const data = useClientStore((s) => s.data);
  const [filter, setFilter] = useState<InboxFilter>('all');
  const [query, setQuery] = useState('');
  if (!data) return null;
  const wanted = query.toLowerCase();
  const list = data.conversations.filter(
    (c) => matchesFilter(c, filter) && conversationTitle(data, c).toLowerCase().includes(wanted),
  );
  return (
    <div className="page">
      <div className="page-narrow inbox">
        <div className="home-head">
          <h1>{translate('nav.inbox')}</h1>
          <button type="button" className="btn primary small" onClick={openComposeDialog}>
            {'＋ ' + translate('chat.new')}
          </button>
        </div>
        <div className="inbox-filters" role="group">
          {FILTERS.map(([value, key]) => (
            <button
              key={value}
              type="button"
              className={filter === value ? 'btn small primary' : 'btn small'}
              aria-pressed={filter === value}
              onClick={() => setFilter(value)}
            >
              {translate(key)}
            </button>
          ))}
        </div>
        <input
          className="input inbox-search"
          type="search"
          value={query}
          placeholder={translate('inbox.search')}
          onChange={(e) => setQuery(e.target.value)}
        />
        {list.length > 0 ? list.map((c) => <ConversationCard key={c.id} c={c} />) : <p className="muted">{translate('inbox.empty')}</p>}
      </div>
    </div>
  );
}
