import { translate } from '../frame/i18n';

/**
 * Message results of the sidebar query, below the quick results. Until the store searches messages
 * there are none, so with no quick match either it says that nothing matches.
 */
export function MessageSearchResults({ query, hasQuick }: { query: string; hasQuick: boolean }) {
  if (hasQuick) return null;
  return <p className="empty">{translate('search.none', { q: query.trim() })}</p>;
}
