// The lists' view of the store: the conversations without those the user archived for themselves, the
// held tasks, and the tree built from them once per change.
import { useMemo } from 'react';
import type { Bootstrap, Issue } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { usePersonalPreferences } from '../frame/preferences/personalPreferences';
import { buildGroupTree } from './groupTree';

/** The store's data as the lists see it: without the conversations the user archived for themselves. */
export function useListData(): { data: Bootstrap | null; tasks: Issue[] } {
  const data = useClientStore((s) => s.data);
  const issues = useClientStore((s) => s.issues);
  const prefs = usePersonalPreferences();
  return useMemo(() => {
    const tasks = Object.values(issues);
    if (!data) return { data: null, tasks };
    const archived = Object.entries(prefs.conversations ?? {}).filter(([, p]) => p?.archived).map(([id]) => id);
    if (archived.length === 0) return { data, tasks };
    const hidden = new Set(archived);
    return { data: { ...data, conversations: data.conversations.filter((c) => !hidden.has(c.id)) }, tasks };
  }, [data, issues, prefs]);
}

export function useGroupTree(tab: string) {
  const { data, tasks } = useListData();
  return useMemo(() => (data ? { data, sections: buildGroupTree(data, tasks, tab) } : null), [data, tasks, tab]);
}

