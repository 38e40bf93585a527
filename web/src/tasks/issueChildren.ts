// The sub-tasks under their parents, apart from the lists so that a task strip needs no more.
import type { Issue } from '../core/entities';
import { isIssueClosed } from './isIssueClosed';

type IssueMap = Readonly<Record<string, Issue>>;

const childrenCache = new WeakMap<IssueMap, Map<string, Issue[]>>();

/** The sub-tasks of each parent, open ones first and then oldest first; worked out once per state of the map. */
function childrenIndex(issues: IssueMap): Map<string, Issue[]> {
  let index = childrenCache.get(issues);
  if (index) return index;
  index = new Map();
  for (const task of Object.values(issues)) {
    if (!task.parentIssueId) continue;
    const list = index.get(task.parentIssueId);
    if (list) list.push(task);
    else index.set(task.parentIssueId, [task]);
  }
  for (const list of index.values()) {
    list.sort((a, b) => Number(isIssueClosed(a)) - Number(isIssueClosed(b)) || (a.createdAt ?? '').localeCompare(b.createdAt ?? ''));
  }
  childrenCache.set(issues, index);
  return index;
}

const none: readonly Issue[] = Object.freeze([]);

export function issueChildren(issues: IssueMap, parentId: string): readonly Issue[] {
  return childrenIndex(issues).get(parentId) ?? none;
}
