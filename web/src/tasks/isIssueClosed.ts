import type { Issue } from '../core/entities';

export function isIssueClosed(task: Pick<Issue, 'status'>): boolean {
  return task.status === 'done' || task.status === 'cancelled';
}
