// One line of a task's history: what changed, in words.
import type { Bootstrap, IssueEvent, IssueReview } from '../core/entities';
import { currentLocale, translate } from '../frame/i18n';
import { orgById, personById } from '../frame/kit';
import { dueDateAtNoon, reviewLabel, statusLabel } from './issueRules';

const personName = (data: Bootstrap, id: unknown) => (typeof id === 'string' ? personById(data, id)?.name : undefined) ?? translate('common.participant');

const shortDay = (date: string) => new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short' }).format(dueDateAtNoon(date));

const names = (value: unknown) => (Array.isArray(value) ? value.map(String) : []);

export function issueEventText(event: IssueEvent, data: Bootstrap): string {
  const payload = event.payload ?? {};
  const to = payload.to;
  switch (event.kind) {
    case 'created':
      return translate('issue.ev.created');
    case 'status':
      return translate('issue.ev.status', { to: statusLabel(String(to)) });
    case 'assignees': {
      const ids = names(to);
      return `${translate('issue.ev.assignees')} → ${ids.length > 0 ? ids.map((id) => personName(data, id)).join(', ') : translate('issue.noOwner')}`;
    }
    case 'attachments':
      return `${translate('issue.ev.attachments')}: ${String(payload.count ?? 0)}`;
    case 'moved':
      return translate('issue.ev.moved');
    case 'owner':
      return `${translate('issue.ev.owner')} → ${typeof to === 'string' && to ? personName(data, to) : translate('common.none')}`;
    case 'due':
      return translate('issue.ev.due', { to: typeof to === 'string' && to ? shortDay(to) : translate('issue.noDue') });
    case 'title':
      return `${translate('issue.ev.title')} → «${String(to ?? '')}»`;
    case 'waiting': {
      const org = typeof to === 'string' && to ? orgById(data, to)?.name : undefined;
      return org ? `${translate('issue.ev.waiting')}: ${org}` : translate('issue.ev.waiting');
    }
    case 'review':
      return `${translate('issue.ev.review')} → ${reviewLabel((to as IssueReview | null) ?? null)}`;
    case 'fields': {
      const changed = names(payload.changed);
      const removed = names(payload.removed).map((n) => `−${n}`);
      return `${translate('issue.ev.fields')}: ${[...changed, ...removed].join(', ')}`;
    }
    case 'visibility': {
      const key = to === 'org' ? 'task.visOrgShort' : to === 'private' ? 'task.visPrivate' : 'task.visAll';
      return `${translate('task.evVis')} → ${translate(key)}`;
    }
    default:
      return '';
  }
}
