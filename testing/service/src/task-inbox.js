// Each user's task inbox: the tasks that wait for them, newest first, at most one item per task. Every
// change reaches the user's open pages at once, as the real service pushes it.
import { defineSlice, state } from './state.js';
import { publishAccountEvent } from './socket.js';

// user id -> items {issueId, reason, actorId?}
defineSlice('taskInbox', () => ({ items: new Map() }));

export const INBOX_REASONS = ['assigned', 'review', 'reviewed', 'ticket'];

/** The user's items, newest first. */
export function inboxItems(userId) {
  return state.taskInbox.items.get(userId) ?? [];
}

/**
 * Puts `item` {issueId, reason, actorId?} first in the user's inbox in place of any item of the same task,
 * and pushes it with the task as it stands.
 */
export function addInboxItem(userId, item) {
  const entry = { issueId: item.issueId, reason: item.reason, ...(item.actorId ? { actorId: item.actorId } : {}) };
  state.taskInbox.items.set(userId, [entry, ...inboxItems(userId).filter((held) => held.issueId !== entry.issueId)]);
  const issue = state.tasks?.issues.get(entry.issueId);
  publishAccountEvent(userId, { type: 'issue.inbox', item: entry, ...(issue ? { issue } : {}) });
}

/** Items for each of `userIds` but the one who caused them. */
export function notifyInbox(userIds, item) {
  for (const userId of new Set(userIds)) if (userId && userId !== item.actorId) addInboxItem(userId, item);
}

/** Forgets the items of those tasks (all without ids) and tells the user's other pages. */
export function markInboxSeen(userId, issueIds) {
  const seen = issueIds ? new Set(issueIds) : null;
  state.taskInbox.items.set(userId, seen ? inboxItems(userId).filter((item) => !seen.has(item.issueId)) : []);
  publishAccountEvent(userId, { type: 'issue.inbox_seen', ...(issueIds ? { issueIds } : {}) });
}

/** Drops the items of deleted tasks from every inbox. */
export function dropFromInboxes(issueIds) {
  const gone = new Set(issueIds);
  for (const [userId, items] of state.taskInbox.items) state.taskInbox.items.set(userId, items.filter((item) => !gone.has(item.issueId)));
}
