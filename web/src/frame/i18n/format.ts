import { currentLocale } from './language';
import { translate } from './translate';
import { twoDigits } from '../../core/calendarKeys';

/** Milliseconds as m:ss, rounded to whole seconds; absent counts as 0. */
export function formatMinutesSeconds(ms?: number | null): string {
  const seconds = Math.round((ms ?? 0) / 1000);
  return `${Math.floor(seconds / 60)}:${twoDigits(seconds % 60)}`;
}

/** A YYYY-MM-DD calendar date as a short local date; any other text as it is. */
export function formatDueDate(value: string): string {
  const parts = value.split('-');
  if (parts.length !== 3) return value;
  const [year, month, day] = parts.map((part) => (part.trim() === '' ? Number.NaN : Number(part)));
  if (![year, month, day].every((n) => Number.isInteger(n) && n !== 0)) return value;
  // Local midnight of that day: the calendar rolls an impossible day over as Date does.
  const date = new Date(year, month - 1, day);
  return new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short' }).format(date);
}

export interface AttachmentCounts {
  count: number;
  voices?: number;
  images?: number;
  videos?: number;
  files?: number;
  voiceDurationMs?: number | null;
  firstName?: string | null;
}

/** One line that stands for a message's attachments in previews. */
export function attachmentSummaryText(counts: AttachmentCounts): string {
  const { count } = counts;
  const voices = counts.voices ?? 0;
  const images = counts.images ?? 0;
  const videos = counts.videos ?? 0;
  if (voices !== 0 && voices === count) {
    return typeof counts.voiceDurationMs === 'number'
      ? translate('voice.preview', { d: formatMinutesSeconds(counts.voiceDurationMs) })
      : translate('voice.previewShort');
  }
  if (images === count) return count === 1 ? translate('att.photo') : translate('att.photos', { n: count });
  if (videos === count) return count === 1 ? translate('att.video') : translate('att.videos', { n: count });
  if (images + videos === count) return translate('att.media', { n: count });
  return count === 1 ? translate('att.file', { name: counts.firstName ?? '' }) : translate('att.files', { n: count });
}
