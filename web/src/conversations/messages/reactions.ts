// Reacting to a message: the look reaction's reminder time, the toasts the answer brings, and the
// names a chip's title lists.
import { reactionActionEmoji } from '../../core/contract/constants';
import type { Bootstrap, Message, Reaction } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { orgById, personById } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { formatWeekdayTime } from '../../frame/text/scheduleTimes';

const THREE_HOURS = 10_800_000;
const CLOSE_ISSUE_MS = 8000;

/** Three hours ahead, unless that runs into the evening or the next day: then tomorrow at 09:00. */
export function lookReminderTime(now: Date): Date {
  const t = new Date(now.getTime() + THREE_HOURS);
  if (t.getHours() < 19 && t.getDate() === now.getDate()) return t;
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 9, 0, 0, 0);
}

/** Reaction actions hold unless the user's primary organization turned them off. */
export function reactionActionsOn(data: Bootstrap | null): boolean {
  if (!data) return false;
  const org = orgById(data, data.me.primaryOrgId ?? '');
  return org?.reactionActions !== false;
}

export async function reactToMessage(message: Message, emoji: string, on: boolean, { actions }: { actions: boolean }): Promise<void> {
  const remindAt = on && actions && emoji === reactionActionEmoji.look ? lookReminderTime(new Date()).toISOString() : undefined;
  try {
    const answer = await clientStore.react(message, emoji, on, remindAt ? { remindAt } : {});
    if (answer.reminder) showToast(translate('react.lookDone', { time: formatWeekdayTime(new Date(answer.reminder.remindAt)) }));
    else if (on && (answer.closedReminderIds?.length ?? 0) > 0) showToast(translate('react.doneReminders'));
    const issueId = answer.openIssueId;
    if (issueId) {
      const title = clientStore.getState().issues[issueId]?.title ?? '';
      showToast(
        translate('react.closeIssue', { title }),
        {
          label: translate('react.closeIssueBtn'),
          run: () => {
            clientStore.updateIssue(issueId, { status: 'done' }).then(
              () => showToast(translate('react.issueClosed')),
              (error: unknown) => showToast(errorText(error)),
            );
          },
        },
        CLOSE_ISSUE_MS,
      );
    }
  } catch (error) {
    showToast(errorText(error));
  }
}

export function reactionNames(data: Bootstrap, reaction: Reaction): string {
  const names = reaction.userIds.map((id) => {
    if (id === data.me.id) return translate('common.youShort');
    const person = personById(data, id);
    if (!person) return translate('chat.formerParticipant');
    const org = person.orgId && person.orgId !== data.me.primaryOrgId ? orgById(data, person.orgId) : null;
    return org ? `${person.name} (${org.name})` : person.name;
  });
  for (const ext of reaction.external ?? []) names.push(`${ext.name} · ${translate(`src.${ext.source}`)}`);
  if (names.length <= 1) return names.join('');
  return `${names.slice(0, -1).join(', ')} ${translate('common.and')} ${names[names.length - 1]}`;
}
