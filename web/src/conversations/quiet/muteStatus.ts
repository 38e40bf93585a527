// How long a conversation stays muted, as its mute marks and menus say it.
import type { Conversation } from '../../core/entities';
import { currentLocale, translate } from '../../frame/i18n';
import { isMuted } from '../../frame/kit';
import { isUntilForever, untilText } from './untilTimes';

/** The mute status line of a conversation, or null when it is not muted. */
export function muteStatusText(c: Conversation, now = new Date()): string | null {
  if (!isMuted(c, now.getTime())) return null;
  const time = untilText(c.mutedUntil, currentLocale(), now);
  if (isUntilForever(c.mutedUntil, now.getTime()) || time === null) return translate('mute.on');
  const today = new Date(c.mutedUntil ?? '').toDateString() === now.toDateString();
  return translate(today ? 'mute.until' : 'mute.untilDay', { time });
}
