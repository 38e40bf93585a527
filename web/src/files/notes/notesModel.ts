// Rules of personal notes: search, tags, links and the file limit of one note.
import { cutCodeUnits } from '../../core/helpers';
import type { Note, NoteTag } from '../drive/driveApi';

export const noteLimit = 50;
export const tagLabelMax = 120;

export function noteMatches(note: Note, search: string, locale: string): boolean {
  const wanted = search.trim().toLocaleLowerCase(locale);
  if (!wanted) return true;
  return [note.title, note.body, ...note.tags.map((t) => t.label)].some((text) => text.toLocaleLowerCase(locale).includes(wanted));
}

const sameTag = (a: NoteTag, b: NoteTag) => a.kind === b.kind && (a.id || b.id ? a.id === b.id : a.label === b.label);

/** The tags with one more, unless it is there already or the note holds 50. */
export function withTag(tags: readonly NoteTag[], tag: NoteTag): NoteTag[] {
  const label = cutCodeUnits(tag.label.trim(), tagLabelMax);
  if (!label || tags.length >= noteLimit) return [...tags];
  const next: NoteTag = tag.id ? { kind: tag.kind, id: tag.id, label } : { kind: tag.kind, label };
  return tags.some((t) => sameTag(t, next)) ? [...tags] : [...tags, next];
}

export function withoutTag(tags: readonly NoteTag[], tag: NoteTag): NoteTag[] {
  return tags.filter((t) => !sameTag(t, tag));
}

/** The normalised address of an http or https link, or null for anything else. */
export function webLink(text: string): string | null {
  try {
    const url = new URL(text.trim());
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

/** The whole pick counts against the note's limit, before anything goes up. */
export function pickTooLarge(present: number, picked: number): boolean {
  return present + picked > noteLimit;
}

export function tagPrefix(tag: NoteTag): string {
  return tag.kind === 'issue' ? '◆ ' : tag.kind === 'conversation' ? '💬 ' : '# ';
}
