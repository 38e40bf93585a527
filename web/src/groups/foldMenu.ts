// Folding the whole tree at once, and showing or hiding every group's task list.
import { translate } from '../frame/i18n';
import type { MenuItem } from '../frame/overlays';
import type { GroupSection } from './groupTree';
import { foldedStore, openTaskListsStore } from './listStores';

export interface FoldActions {
  foldAll: () => void;
  unfoldAll: () => void;
  showAllTasks: () => void;
  hideAllTasks: () => void;
}

export function foldActions(sections: readonly GroupSection[]): FoldActions {
  const withTasks = () => {
    const ids = new Set<string>();
    for (const s of sections) for (const n of s.companies) for (const w of n.workspaces) for (const g of w.groups) if (g.issues.length > 0) ids.add(g.conv.id);
    return ids;
  };
  return {
    foldAll: () => {
      const keys = new Set(foldedStore.get());
      for (const s of sections) for (const n of s.companies) keys.add(n.key);
      foldedStore.set(keys);
      openTaskListsStore.set(new Set());
    },
    unfoldAll: () => {
      foldedStore.set(new Set());
      openTaskListsStore.set(withTasks());
    },
    showAllTasks: () => openTaskListsStore.set(withTasks()),
    hideAllTasks: () => openTaskListsStore.set(new Set()),
  };
}

export function foldMenuItems(actions: FoldActions): MenuItem[] {
  return [
    { label: translate('groups.showAllIssues'), icon: '◆', onSelect: actions.showAllTasks },
    { label: translate('groups.hideAllIssues'), icon: '◇', onSelect: actions.hideAllTasks },
    { divider: true },
    { label: translate('groups.foldAll'), icon: '⌃', onSelect: actions.foldAll },
    { label: translate('groups.unfoldAll'), icon: '⌄', onSelect: actions.unfoldAll },
  ];
}
