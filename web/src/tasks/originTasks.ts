// The tasks made from messages, found by the message they came from.
import type { Issue } from '../core/entities';
import { isIssueClosed } from './isIssueClosed';

// One index per state of the tasks map: every row of a view asks it, at every change of the store.
const indexes = new WeakMap<Record<string, Issue>, Map<string, Issue>>();

function openByOrigin(issues: Record<string, Issue>): Map<string, Issue> {
  let index = indexes.get(issues);
  if (!index) {
    index = new Map();
    for (const task of Object.values(issues)) {
      if (!task.originMessageId || isIssueClosed(task)) continue;
      const held = index.get(task.originMessageId);
      if (!held || (task.createdAt ?? '') < (held.createdAt ?? '')) index.set(task.originMessageId, task);
    }
    indexes.set(issues, index);
  }
  return index;
}

/** The first open task made from the message, by creation time, or null. */
export function firstOpenTaskFrom(issues: Record<string, Issue>, messageId: string): Issue | null {
  return openByOrigin(issues).get(messageId) ?? null;
}
