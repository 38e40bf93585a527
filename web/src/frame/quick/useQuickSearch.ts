import { useMemo } from 'react';
import { useClientStore } from '../../core/store/clientStore';
import { conversationFormatter, quickSearch, type QuickResults } from './search';

const EMPTY: QuickResults = { people: [], groups: [], chats: [] };

export function useQuickSearch(query: string): QuickResults {
  const data = useClientStore((s) => s.data);
  return useMemo(() => (data ? quickSearch(data, query, conversationFormatter(data)) : EMPTY), [data, query]);
}
