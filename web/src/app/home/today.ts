// What the today screen counts.
import type { Bootstrap, Issue } from '../../core/entities';
import { isIssueClosed } from '../../tasks/isIssueClosed';
import { pluralText, translate } from '../../frame/i18n';

export function greetingKey(hour: number): string {
  return hour < 12 ? 'today.morning' : hour < 19 ? 'today.afternoon' : 'today.evening';
}

/** Open tasks I own or am assigned, personal or of one of my conversations; undated last. */
export function myTasks(data: Bootstrap, issues: Record<string, Issue>): Issue[] {
  const mine = data.me.id;
  const myConversations = new Set(data.conversations.map((c) => c.id));
  return Object.values(issues)
    .filter((i) => i.ownerId === mine || (i.assigneeIds ?? []).includes(mine))
    .filter((i) => !isIssueClosed(i) && (i.conversationId === null || myConversations.has(i.conversationId)))
    .sort((a, b) => (a.dueDate ?? '\uffff').localeCompare(b.dueDate ?? '\uffff'));
}

export function companyCount(data: Bootstrap): number {
  return new Set((data.workspaces ?? []).flatMap((w) => w.organizationIds ?? [])).size;
}

export function todaySummary(data: Bootstrap): string {
  const waiting = data.conversations.filter((c) => (c.unread ?? 0) > 0);
  const total = waiting.reduce((sum, c) => sum + (c.unread ?? 0), 0);
  const first =
    waiting.length > 0
      ? translate('today.summary', {
          messages: pluralText(total, 'n.newMessage', 'n.newMessages'),
          conversations: pluralText(waiting.length, 'n.conversation', 'n.conversations'),
        })
      : translate('today.upToDate');
  const spaces = translate('today.spacesWith', {
    spaces: pluralText((data.workspaces ?? []).length, 'n.space', 'n.spaces'),
    companies: pluralText(Math.max(0, companyCount(data) - 1), 'n.company', 'n.companies'),
  });
  return `${first} · ${spaces}`;
}
