import { useClientStore } from '../../core/store/clientStore';
import { ConversationRow } from '../../groups/ConversationRow';
import { translate } from '../../frame/i18n';
import { openPersonChat } from '../../frame/quick/actions';
import { PersonRow } from '../../frame/quick/PersonRow';
import { quickResultLimit, type QuickSection } from '../../frame/quick/search';
import { useQuickSearch } from '../../frame/quick/useQuickSearch';
import './quick.css';

const HEADINGS: Record<QuickSection, string> = { people: 'search.people', groups: 'search.groups', chats: 'search.chats' };

interface QuickSearchResultsProps {
  query: string;
  order: readonly QuickSection[];
  withMessages?: boolean;
}

export function QuickSearchResults({ query, order, withMessages = false }: QuickSearchResultsProps) {
  const results = useQuickSearch(query);
  const d = useClientStore((s) => s.data);
  if (!d) return null;
  if (results.people.length + results.groups.length + results.chats.length === 0) {
    return withMessages ? null : <p className="empty">{translate('search.none', { q: query.trim() })}</p>;
  }
  return (
    <div className="quick-results">
      {order
        .filter((section) => results[section].length > 0)
        .map((section) => (
          <section key={section} className="quick-section">
            <h4 className="eyebrow quick-head">{translate(HEADINGS[section])}</h4>
            {section === 'people'
              ? results.people
                  .slice(0, quickResultLimit)
                  .map((p) => <PersonRow key={p.id} d={d} p={p} onOpen={() => openPersonChat(p.id)} />)
              : results[section]
                  .slice(0, quickResultLimit)
                  .map((c) => <ConversationRow key={c.id} c={c} active={false} showOrg showWs={section === 'groups'} />)}
          </section>
        ))}
    </div>
  );
}
