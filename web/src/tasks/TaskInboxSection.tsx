// "Nuevas": the tasks that wait for the user (given to them, a review asked or answered, a ticket that
// arrived), at the top of the task lists; folding it is remembered by the caller.
import type { TaskInboxItem } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { personById } from '../frame/kit';
import { IssueRow } from './IssueRow';
import { taskOpeners } from './taskOpeners';
import './taskCards.css';

const reasonKeys: Record<TaskInboxItem['reason'], string> = {
  assigned: 'taskInbox.assigned',
  review: 'taskInbox.review',
  reviewed: 'taskInbox.reviewed',
  ticket: 'taskInbox.ticket',
};

export function inboxReasonLabel(reason: TaskInboxItem['reason']): string {
  return translate(reasonKeys[reason] ?? reasonKeys.assigned);
}

export interface TaskInboxSectionProps {
  open: boolean;
  onToggle: (open: boolean) => void;
  onOpen: (issueId: string) => void;
}

export function TaskInboxSection({ open, onToggle, onOpen }: TaskInboxSectionProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const inbox = useClientStore((s) => s.taskInbox);
  const issues = useClientStore((s) => s.issues);
  const items = inbox.filter((item) => issues[item.issueId]);
  if (!data || items.length === 0) return null;
  const title = translate('taskInbox.title');
  return (
    <section className={open ? 'issues-inbox' : 'issues-inbox is-collapsed'} aria-label={title}>
      <div className="row issues-inbox-head">
        <button type="button" className="link-btn grow issues-inbox-toggle" aria-expanded={open} onClick={() => onToggle(!open)}>
          {`${open ? '▾' : '▸'} 🔔 ${title} · ${items.length}${open ? '' : ` · ${translate('taskInbox.clickToShow')}`}`}
        </button>
        <button type="button" className="btn small" onClick={() => void clientStore.markTaskInboxSeen()}>
          {translate('taskInbox.markAll')}
        </button>
      </div>
      {open ? (
        <div className="list">
          {items.map((item) => {
            const actor = item.actorId ? (personById(data, item.actorId)?.name ?? translate('common.participant')) : null;
            return (
              <div key={item.issueId} className="issues-inbox-item" data-reason={item.reason}>
                <p className="small muted issues-inbox-why">{actor ? `${inboxReasonLabel(item.reason)} · ${actor}` : inboxReasonLabel(item.reason)}</p>
                <IssueRow i={issues[item.issueId]!} onOpen={onOpen} openers={taskOpeners} />
              </div>
            );
          })}
        </div>
      ) : null}
    </section>
  );
}
