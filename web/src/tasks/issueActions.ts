// What a task surface does with a task through the store: complete or reopen it, hand it to someone,
// copy its link, delete it, and the menu that gathers these on every row and card.
import type { Bootstrap, Issue } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { copyText, linkOrigin } from '../frame/kit';
import { showToast, type MenuItem } from '../frame/overlays';
import { basePath, navigate } from '../frame/router';
import { isIssueClosed, isPersonalIssue, localDateKey } from './issueRules';
import { byPlace, taskMenuEntries, taskMenuPlace } from '../frame/extensions';

/** Completes an open task, or reopens a closed or approved one; the toast offers to undo. */
export async function toggleIssueDone(task: Issue): Promise<void> {
  const target: Issue['status'] = isIssueClosed(task) || task.review === 'approved' ? 'open' : 'done';
  const before = task.status;
  try {
    if (target === 'open' && task.review) await clientStore.reviewIssue(task.id, null);
    await clientStore.updateIssue(task.id, { status: target });
  } catch (error) {
    showToast(errorText(error));
    return;
  }
  showToast(translate(target === 'done' ? 'issue.completed' : 'issue.reopenedToast'), undoStatus(task.id, before));
}

/** The toast action that puts a task's status back. */
export function undoStatus(issueId: string, status: Issue['status']) {
  return {
    label: translate('issue.undo'),
    run: () => {
      clientStore.updateIssue(issueId, { status }).catch((error: unknown) => showToast(errorText(error)));
    },
  };
}

/** The task goes to one person; a review under way is cleared first. */
export async function giveIssueTo(task: Issue, userId: string): Promise<void> {
  if (task.review) await clientStore.reviewIssue(task.id, null);
  await clientStore.updateIssue(task.id, { assigneeIds: [userId] });
}

export function issueLink(id: string): string {
  return `${linkOrigin()}${basePath}/asuntos?issue=${encodeURIComponent(id)}`;
}

export async function copyIssueLink(id: string): Promise<void> {
  const link = issueLink(id);
  showToast((await copyText(link)) ? translate('issue.linkCopied') : link);
}

/** Tickets are never deleted here; otherwise their creator, or a manager of a workspace chat, may. */
export function canDeleteIssue(task: Issue, data: Bootstrap | null): boolean {
  if (task.integrationId || !data) return false;
  if (task.createdBy === data.me.id) return true;
  const chat = data.conversations.find((c) => c.id === task.conversationId);
  return !!chat?.canManage && !!chat.workspaceId;
}

/** Asks first; the task and the sub-tasks the service removed with it leave the store. */
export async function deleteIssueWithConfirm(task: Issue, onDeleted?: () => void): Promise<void> {
  const children = Object.values(clientStore.getState().issues).filter((i) => i.parentIssueId === task.id).length;
  const ask = translate('issue.deleteAsk', { title: task.title, children: children > 0 ? translate('issue.deleteChildren', { n: children }) : '' });
  if (!window.confirm(ask)) return;
  try {
    await clientStore.deleteIssue(task.id);
  } catch (error) {
    showToast(errorText(error));
    return;
  }
  showToast(translate('issue.deleted'));
  onDeleted?.();
}

export interface DuePreset {
  key: string;
  label: string;
  date: string;
}

const addDays = (date: Date, days: number) => new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);

/** Today, tomorrow, the coming Friday when it is more than a day ahead, and next Monday. */
export function duePresets(now: Date = new Date()): DuePreset[] {
  const presets: DuePreset[] = [
    { key: 'today', label: translate('issue.dToday'), date: localDateKey(now) },
    { key: 'tomorrow', label: translate('issue.dTomorrow'), date: localDateKey(addDays(now, 1)) },
  ];
  const toFriday = (5 - now.getDay() + 7) % 7;
  if (toFriday > 1) presets.push({ key: 'friday', label: translate('issue.dFriday'), date: localDateKey(addDays(now, toFriday)) });
  const toMonday = (1 - now.getDay() + 7) % 7 || 7;
  presets.push({ key: 'nextWeek', label: translate('issue.dNextWeek'), date: localDateKey(addDays(now, toMonday)) });
  return presets;
}

export function issueAddress(task: Pick<Issue, 'id' | 'conversationId'>): string {
  const id = encodeURIComponent(task.id);
  return task.conversationId ? `/c/${task.conversationId}?issue=${id}` : `/asuntos?issue=${id}`;
}

/** Openers of the dialogs a row's "＋" leads to; the row shows its button only when given one. */
export interface IssueMenuOpeners {
  newSubtask?: (task: Issue) => void;
  sideChat?: (task: Issue) => void;
}

function setStatus(task: Issue, status: Issue['status']) {
  clientStore.updateIssue(task.id, { status }).catch((error: unknown) => showToast(errorText(error)));
}

interface Placed {
  order: number;
  item: MenuItem;
}

/** The menu of a task on every row and card: its own entries and those the features put in the task menu. */
export function issueMenuItems(task: Issue, data: Bootstrap | null): MenuItem[] {
  const tail: MenuItem[] = [{ icon: '🔗', label: translate('issue.copyLink'), onSelect: () => void copyIssueLink(task.id) }];
  if (canDeleteIssue(task, data)) tail.push({ icon: '🗑', label: translate('issue.deleteTask'), danger: true, onSelect: () => void deleteIssueWithConfirm(task) });
  const open: MenuItem = { icon: '◆', label: translate('issue.open'), onSelect: () => navigate(issueAddress(task)) };
  const toggle = () => void toggleIssueDone(task);
  if (isIssueClosed(task)) return [{ icon: '↺', label: translate('issue.reopen'), onSelect: toggle }, { divider: true }, open, ...tail];
  const own: Placed[] = [{ order: taskMenuPlace.complete, item: { icon: '✓', label: translate('issue.complete'), onSelect: toggle } }];
  if (!task.parentIssueId && !isPersonalIssue(task)) own.push({ order: taskMenuPlace.work, item: { divider: true } });
  const status = (item: MenuItem) => own.push({ order: taskMenuPlace.status, item });
  if (task.status !== 'in_progress') status({ icon: '▶', label: translate('issue.markInProgress'), onSelect: () => setStatus(task, 'in_progress') });
  if (task.status !== 'waiting') status({ icon: '⏸', label: translate('issue.markWaiting'), onSelect: () => setStatus(task, 'waiting') });
  if (task.status !== 'open') status({ icon: '○', label: translate('issue.markOpen'), onSelect: () => setStatus(task, 'open') });
  own.push({ order: taskMenuPlace.open, item: { divider: true } });
  const ctx = { task, data };
  const contributed = taskMenuEntries
    .entries(ctx)
    .map((entry) => ({ order: entry.order, item: entry.item(ctx) }))
    .filter((placed): placed is Placed => placed.item !== null);
  return [...byPlace(own, contributed).map((placed) => placed.item), open, ...tail];
}
