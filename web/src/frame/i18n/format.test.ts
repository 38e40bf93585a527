import { afterEach, describe, expect, it } from 'vitest';
import { attachmentSummaryText, formatDueDate, formatMinutesSeconds, type AttachmentCounts } from './format';
import { setLanguage } from './language';

afterEach(() => setLanguage('es'));

describe('formatMinutesSeconds', () => {
  it.each([
    [undefined, '0:00'],
    [null, '0:00'],
    [0, '0:00'],
    [59_500, '1:00'],
    [65_000, '1:05'],
    [4_500_000, '75:00'],
  ])('%s ms', (ms, expected) => {
    expect(formatMinutesSeconds(ms)).toBe(expected);
  });
});

function shortDay(locale: string, year: number, monthIndex: number, day: number): string {
  return new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short' }).format(new Date(year, monthIndex, day));
}

describe('formatDueDate', () => {
  it.each([
    ['es', '2026-03-05', shortDay('es-CO', 2026, 2, 5)],
    ['en', '2026-03-05', 'Mar 5'],
    ['en', '2026-02-30', 'Mar 2'],
    ['es', '2026-02-30', shortDay('es-CO', 2026, 2, 2)],
    ['en', '2026-00-10', '2026-00-10'],
    ['en', '2026-03', '2026-03'],
    ['en', 'mañana', 'mañana'],
    ['en', '2026-03-xx', '2026-03-xx'],
    ['en', '2026--05', '2026--05'],
  ] as const)('%s %s', (language, text, expected) => {
    setLanguage(language);
    expect(formatDueDate(text)).toBe(expected);
  });
});

describe('attachmentSummaryText', () => {
  const cases: [string, AttachmentCounts, string][] = [
    ['es', { count: 1, voices: 1, voiceDurationMs: 65_000 }, '🎤 Nota de voz (1:05)'],
    ['en', { count: 2, voices: 2 }, '🎤 Voice note'],
    ['es', { count: 1, images: 1 }, '📷 Foto'],
    ['es', { count: 3, images: 3 }, '📷 3 fotos'],
    ['en', { count: 1, videos: 1 }, '🎥 Video'],
    ['en', { count: 2, videos: 2 }, '🎥 2 videos'],
    ['en', { count: 3, images: 2, videos: 1 }, '🖼 3 photos and videos'],
    ['es', { count: 1, firstName: 'acta.pdf' }, '📎 acta.pdf'],
    ['es', { count: 1 }, '📎 '],
    ['en', { count: 3, images: 1, voices: 1 }, '📎 3 files'],
  ];
  it.each(cases)('%s %o', (language, counts, expected) => {
    setLanguage(language as 'es' | 'en');
    expect(attachmentSummaryText(counts)).toBe(expected);
  });
});
