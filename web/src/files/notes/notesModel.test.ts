import { describe, expect, it } from 'vitest';
import type { Note } from '../drive/driveApi';
import { noteMatches, pickTooLarge, webLink, withTag } from './notesModel';

describe('notes model', () => {
  it.each([
    ['ftp://x.test/a', null],
    ['javascript:alert(1)', null],
    ['x.test', null],
    [' https://X.test/a b ', 'https://x.test/a%20b'],
    ['http://x.test', 'http://x.test/'],
  ])('reads %s as the link %s', (text, link) => {
    expect(webLink(text)).toBe(link);
  });

  it('adds a tag once, cut to 120 code units without splitting a pair, and stops at 50', () => {
    const long = `${'a'.repeat(119)}😀`;
    const tags = withTag([], { kind: 'label', label: long });
    expect(tags[0]!.label).toBe('a'.repeat(119));
    expect(withTag(tags, { kind: 'label', label: long })).toHaveLength(1);
    const chat = withTag(tags, { kind: 'conversation', id: 'c1', label: 'Operaciones' });
    expect(withTag(chat, { kind: 'conversation', id: 'c1', label: 'Otro nombre' })).toHaveLength(2);
    const full = Array.from({ length: 50 }, (_, i) => ({ kind: 'label' as const, label: `t${i}` }));
    expect(withTag(full, { kind: 'label', label: 'nueva' })).toHaveLength(50);
  });

  it('counts the whole pick against the 50 files of a note', () => {
    expect(pickTooLarge(49, 1)).toBe(false);
    expect(pickTooLarge(49, 2)).toBe(true);
  });

  it('finds a note by its title, text or a tag label', () => {
    const note: Note = { id: 'n', title: 'Viaje', body: 'Hotel en Cali', tags: [{ kind: 'label', label: 'Ideas' }], files: [], links: [], updatedAt: '' };
    expect(['viaje', 'CALI', 'ideas', ''].map((q) => noteMatches(note, q, 'es-CO'))).toEqual([true, true, true, true]);
    expect(noteMatches(note, 'bogotá', 'es-CO')).toBe(false);
  });
});
