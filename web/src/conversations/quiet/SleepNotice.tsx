// Above the composer: who in the chat is inside their rest hours now, so the message arrives silently.
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { currentLocale, translate } from '../../frame/i18n';
import { personById, firstName } from '../../frame/kit';
import { formatSendTime } from '../../frame/text/scheduleTimes';
import { isInSleepWindow, sleepEndsAt } from './sleepHours';
import { useMinuteTick } from './untilTimes';

interface SleepNoticeProps {
  conv: Conversation;
  typing: boolean;
  /** Schedules the message being written for a moment; absent when scheduling is not offered. */
  onSchedule?: (at: Date) => void;
}

export function SleepNotice({ conv, typing, onSchedule }: SleepNoticeProps) {
  const data = useClientStore((s) => s.data);
  useMinuteTick();
  if (!data) return null;
  const now = new Date();
  const humans = (conv.memberIds ?? [])
    .filter((id) => id !== data.me.id)
    .map((id) => personById(data, id))
    .filter((p) => p !== null && (p.kind ?? 'human') === 'human');
  const sleepers = humans.filter((p) => isInSleepWindow(p?.sleep, now));
  if (sleepers.length === 0) return null;
  // With more than one other person the notice waits until something is being written.
  if (humans.length > 1 && !typing) return null;
  if (humans.length > 1) {
    return (
      <p className="sleep-notice small muted" role="status">
        🌙 {translate('sleep.noticeMany', { n: sleepers.length })}
      </p>
    );
  }
  const sleeper = sleepers[0]!;
  const wake = sleepEndsAt(sleeper.sleep!, now);
  const wakeTime = new Intl.DateTimeFormat(currentLocale(), { hour: 'numeric', minute: '2-digit' }).format(wake);
  return (
    <p className="sleep-notice small muted row" role="status">
      <span className="grow">
        🌙 {translate('sleep.noticeOne', { name: firstName(sleeper.name), when: formatSendTime(wake.toISOString(), now) })}
      </span>
      {typing && onSchedule ? (
        <button type="button" className="btn small" onClick={() => onSchedule(wake)}>
          🕒 {translate('sleep.scheduleWake', { time: wakeTime })}
        </button>
      ) : null}
    </p>
  );
}
