// What the call history shows of a call, and the text a call's summary and transcript are shared as.
import type { Bootstrap, Call } from '../core/entities';
import type { CallHistoryItem, CallTranscriptAnswer } from '../core/store/callRequests';
import { currentLocale, formatMinutesSeconds, translate } from '../frame/i18n';
import { firstName, conversationTitle, personById } from '../frame/kit';
import { localDateKey } from '../core/calendarKeys';

export type ShareChoice = 'summary' | 'transcript' | 'both';

export const kindIcon = (call: Call) => (call.kind === 'video' ? '🎥' : '📞');


function nameOf(data: Bootstrap, call: Call, id: string): string {
  return personById(data, id)?.name ?? call.names?.[id] ?? '';
}

const startFormats = new Map<string, Intl.DateTimeFormat>();

/** A call's start as medium date and short time; one formatter per locale serves a long history. */
export function formatCallStart(startedAt: string | undefined): string {
  if (!startedAt) return '';
  const locale = currentLocale();
  let format = startFormats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { dateStyle: 'medium', timeStyle: 'short' });
    startFormats.set(locale, format);
  }
  return format.format(new Date(startedAt));
}

export interface HistoryRowView {
  group: boolean;
  title: string;
  /** The other person of a direct chat, for the avatar. */
  otherId: string | null;
  missedMine: boolean;
  unanswered: boolean;
  live: boolean;
  /** The parts of the row's second line, joined by " · ". */
  line: string[];
  opensSummary: boolean;
}

export function historyRowView(data: Bootstrap, item: CallHistoryItem): HistoryRowView {
  const { call } = item;
  const conversation = data.conversations.find((c) => c.id === call.conversationId);
  const others = item.participantIds.filter((id) => id !== data.me.id);
  const group = conversation ? conversation.kind !== 'direct' : others.length > 1;
  const otherNames = others.map((id) => nameOf(data, call, id)).filter(Boolean);
  const title = (conversation ? conversationTitle(data, conversation) : '') || otherNames.join(', ') || translate('call.title');
  const missedMine = item.missed;
  const unanswered = missedMine || (Boolean(call.endedAt) && item.participantIds.length < 2);
  const line = [`${kindIcon(call)} ${formatCallStart(call.startedAt)}`.trim()];
  if (item.durationSec !== null && !unanswered) line.push(formatMinutesSeconds(item.durationSec * 1000));
  if (unanswered && !missedMine) line.push(translate('calls.missed'));
  if (group && otherNames.length) line.push(otherNames.slice(0, 3).map(firstName).join(', '));
  const otherId = conversation?.kind === 'direct' ? ((conversation.memberIds ?? []).find((id) => id !== data.me.id) ?? null) : null;
  return { group, title, otherId, missedMine, unanswered, live: !call.endedAt, line, opensSummary: Boolean(call.hasTranscript || item.hasSummary) };
}

/** The choices a call's content offers, in menu order. */
export function shareChoices(transcript: CallTranscriptAnswer): ShareChoice[] {
  const summary = Boolean(transcript.summary);
  const segments = transcript.segments.length > 0;
  return [...(summary ? (['summary'] as const) : []), ...(segments ? (['transcript'] as const) : []), ...(summary && segments ? (['both'] as const) : [])];
}

/** The plain text a choice shares: the summary, the transcript's lines, or both apart by a blank line. */
export function callShareText(transcript: CallTranscriptAnswer, choice: ShareChoice): string {
  const parts: string[] = [];
  if (choice !== 'transcript' && transcript.summary) parts.push(`${translate('call.summary')}:\n${transcript.summary}`);
  if (choice !== 'summary' && transcript.segments.length) {
    const lines = transcript.segments.map((s) => `[${formatMinutesSeconds(s.startMs)}] ${s.speakerName || '?'}: ${s.text}`);
    parts.push(`${translate('call.transcriptTitle')}:\n${lines.join('\n')}`);
  }
  return parts.join('\n\n');
}

/** The download's name carries the day the call started on, as the user's calendar reads it. */
export function callFileName(startedAt: string | undefined): string {
  const start = new Date(startedAt ?? '');
  if (Number.isNaN(start.getTime())) return `llamada-${(startedAt ?? '').slice(0, 10)}.txt`;
  return `llamada-${localDateKey(start)}.txt`;
}
