import { beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Call } from '../core/entities';
import type { CallHistoryItem, CallTranscriptAnswer } from '../core/store/callRequests';
import { setLanguage } from '../frame/i18n';
import { callFileName, callShareText, historyRowView, shareChoices } from './callHistoryRules';
import { upcomingBookings } from './LinksPanel';

const data = {
  me: { id: 'me', name: 'Carla Ruiz' },
  people: [
    { id: 'me', name: 'Carla Ruiz' },
    { id: 'u2', name: 'Ana María' },
    { id: 'u3', name: 'Bruno Díaz' },
    { id: 'u4', name: 'Diego Ortiz' },
    { id: 'u5', name: 'Elena Paz' },
  ],
  organizations: [],
  workspaces: [],
  conversations: [
    { id: 'dm', kind: 'direct', memberIds: ['me', 'u2'], canPost: true },
    { id: 'ops', kind: 'group', name: 'Operaciones', memberIds: ['me', 'u2', 'u3', 'u4', 'u5'], canPost: true },
  ],
  waInbox: [],
} as unknown as Bootstrap;

const ended = { startedAt: '2026-03-02T14:05:00Z', endedAt: '2026-03-02T14:10:07Z' };
const item = (call: Partial<Call>, fields: Partial<CallHistoryItem> = {}): CallHistoryItem => ({
  call: { id: 'k1', conversationId: 'dm', kind: 'audio', ...ended, ...call },
  participantIds: ['me', 'u2'],
  missed: false,
  durationSec: 307,
  hasSummary: false,
  ...fields,
});

beforeEach(() => setLanguage('es'));

describe('a history row', () => {
  it.each([
    { name: 'an answered direct call', row: item({}), title: 'Ana María', group: false, tail: ['5:07'], missedMine: false },
    { name: 'a call I missed shows no duration', row: item({}, { missed: true }), title: 'Ana María', group: false, tail: [], missedMine: true },
    { name: 'a call nobody answered', row: item({}, { participantIds: ['me'] }), title: 'Ana María', group: false, tail: ['Sin respuesta'], missedMine: false },
    {
      name: 'a group call names three others by first name',
      row: item({ conversationId: 'ops', kind: 'video' }, { participantIds: ['me', 'u2', 'u3', 'u4', 'u5'] }),
      title: 'Operaciones', group: true, tail: ['5:07', 'Ana, Bruno, Diego'], missedMine: false,
    },
    {
      name: 'a call of a chat not among mine is titled by the others',
      row: item({ conversationId: 'gone', names: { u9: 'Zoe Lima', u8: 'Iván Mora' } }, { participantIds: ['me', 'u9', 'u8'] }),
      title: 'Zoe Lima, Iván Mora', group: true, tail: ['5:07', 'Zoe, Iván'], missedMine: false,
    },
  ])('$name', ({ row, title, group, tail, missedMine }) => {
    const view = historyRowView(data, row);
    expect(view).toMatchObject({ title, group, missedMine });
    expect(view.line.slice(1)).toEqual(tail);
    expect(view.line[0].startsWith(row.call.kind === 'video' ? '🎥 ' : '📞 ')).toBe(true);
  });

  it('a live call is live and never unanswered for lack of an end', () => {
    const view = historyRowView(data, item({ endedAt: null }, { participantIds: ['u2'], durationSec: null }));
    expect(view).toMatchObject({ live: true, unanswered: false });
  });

  it.each([
    { fields: {}, call: {}, summary: false },
    { fields: { hasSummary: true }, call: {}, summary: true },
    { fields: {}, call: { hasTranscript: true }, summary: true },
  ])('opens the summary only with a summary or a transcript (%#)', ({ fields, call, summary }) => {
    expect(historyRowView(data, item(call, fields)).opensSummary).toBe(summary);
  });
});

describe('sharing a call', () => {
  const transcript = (summary: string, n: number): CallTranscriptAnswer => ({
    call: { id: 'k1', conversationId: 'dm', kind: 'audio', ...ended },
    summary,
    segments: [
      { resultId: 'r1', startMs: 4000, speakerUserId: 'u2', speakerName: 'Ana María', text: 'Hola' },
      { resultId: 'r2', startMs: 65_000, speakerUserId: null, speakerName: null, text: 'Adiós' },
    ].slice(0, n),
  });

  it.each([
    { summary: 'Listo.', n: 2, choices: ['summary', 'transcript', 'both'] },
    { summary: '', n: 2, choices: ['transcript'] },
    { summary: 'Listo.', n: 0, choices: ['summary'] },
    { summary: '', n: 0, choices: [] },
  ])('offers $choices', ({ summary, n, choices }) => {
    expect(shareChoices(transcript(summary, n))).toEqual(choices);
  });

  it('writes the summary, the timed lines with "?" for an unnamed speaker, or both apart by a blank line', () => {
    const t = transcript('Acordamos.\nSigue.', 2);
    const lines = 'Transcripción de la llamada:\n[0:04] Ana María: Hola\n[1:05] ?: Adiós';
    expect(callShareText(t, 'summary')).toBe('Resumen:\nAcordamos.\nSigue.');
    expect(callShareText(t, 'transcript')).toBe(lines);
    expect(callShareText(t, 'both')).toBe(`Resumen:\nAcordamos.\nSigue.\n\n${lines}`);
  });

  it('names the download by the local day the call started on', () => {
    // Built from local parts, so the case holds in any zone the tests run in.
    const lateEvening = new Date(2026, 2, 2, 23, 30).toISOString();
    expect(callFileName(lateEvening)).toBe('llamada-2026-03-02.txt');
  });
});

describe('the links panel badge', () => {
  it('counts confirmed bookings that have not ended, not cancelled or past ones', () => {
    const now = Date.parse('2026-03-02T12:00:00Z');
    const booking = (status: string, endsAt: string) => ({ id: endsAt + status, status, startsAt: endsAt, endsAt, guestName: '', guestEmail: '', pageTitle: '', note: null, joinUrl: null });
    const list = [
      booking('confirmed', '2026-03-02T12:30:00Z'),
      booking('confirmed', '2026-03-05T09:00:00Z'),
      booking('cancelled', '2026-03-04T09:00:00Z'),
      booking('confirmed', '2026-03-02T11:59:00Z'),
    ];
    expect(upcomingBookings(list, now)).toBe(2);
  });
});
