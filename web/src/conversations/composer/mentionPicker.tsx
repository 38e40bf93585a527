// "@" while typing: the query at the caret, who it may name (members ranked by what they wrote here,
// "all", a few outsiders), the picker above the composer and the whole-mention delete.
import { useEffect, useMemo, useState, type KeyboardEvent, type ReactNode } from 'react';
import type { Bootstrap, Conversation, Message, Person } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { foldText, orgById, PersonAvatar, firstName } from '../../frame/kit';
import type { MentionToken } from '../messages/MessageBody';

const MAX_QUERY = 30;
const MAX_PEOPLE = 8;
const MAX_OUTSIDERS = 2;

const opensMention = (text: string, at: number) => at === 0 || /[\s(]/.test(text[at - 1]);

/** The "@" query the caret stands in: its "@" and the text after it, when the text before the caret is one. */
export function mentionQueryAt(text: string, caret: number): { at: number; query: string } | null {
  const at = text.lastIndexOf('@', caret - 1);
  if (at < 0 || !opensMention(text, at)) return null;
  const query = text.slice(at + 1, caret);
  if (query.length > MAX_QUERY || query.includes('\n') || /\s\s/.test(query)) return null;
  return { at, query };
}

const fold = (text: string) => foldText(text).trim();

function nameMatches(name: string, query: string): boolean {
  if (!query) return true;
  const folded = foldText(name);
  return folded.startsWith(query) || folded.split(/\s+/).some((word) => word.startsWith(query));
}

export interface MentionCandidates {
  people: Person[];
  all: boolean;
  outsiders: Person[];
}

/** How many of the loaded messages each person wrote; one count per list of messages. */
const written = new WeakMap<readonly Message[], Map<string, number>>();
function writtenBy(messages: readonly Message[]): Map<string, number> {
  let counts = written.get(messages);
  if (!counts) {
    counts = new Map();
    for (const m of messages) if (m.authorId) counts.set(m.authorId, (counts.get(m.authorId) ?? 0) + 1);
    written.set(messages, counts);
  }
  return counts;
}

/** Members first (most messages written, then by name, at most 8), "all" outside direct chats, then up to two outsiders. */
export function mentionCandidates(data: Pick<Bootstrap, 'me' | 'people'>, conversation: Pick<Conversation, 'kind' | 'memberIds'>, messages: readonly Message[], rawQuery: string): MentionCandidates {
  const query = fold(rawQuery);
  const me = data.me.id;
  const members = new Set(conversation.memberIds ?? []);
  const counts = writtenBy(messages);
  const everyone = data.people ?? [];
  const before = (a: Person, b: Person) => {
    const byCount = (counts.get(b.id) ?? 0) - (counts.get(a.id) ?? 0);
    if (byCount !== 0) return byCount < 0;
    const fa = foldText(a.name);
    const fb = foldText(b.name);
    return fa < fb;
  };
  // The best eight kept in order as the members go by: a big group is never sorted whole per keystroke.
  const people: Person[] = [];
  for (const p of everyone) {
    if (p.id === me || !members.has(p.id) || !nameMatches(p.name, query)) continue;
    if (people.length === MAX_PEOPLE && !before(p, people[MAX_PEOPLE - 1])) continue;
    let at = people.length;
    while (at > 0 && before(p, people[at - 1])) at--;
    people.splice(at, 0, p);
    if (people.length > MAX_PEOPLE) people.pop();
  }
  const all = conversation.kind !== 'direct' && (query === '' || [fold(translate('mention.all')), 'all', 'todos'].some((word) => word.startsWith(query)));
  const outsiders = query.length >= 2 ? everyone.filter((p) => p.id !== me && !members.has(p.id) && nameMatches(p.name, query)).slice(0, MAX_OUTSIDERS) : [];
  return { people, all, outsiders };
}

/** Backspace right after a mention (or after it and one space) takes the whole mention away. */
export function mentionAtCaret(text: string, caret: number, tokens: readonly MentionToken[]): { text: string; caret: number } | null {
  for (const token of tokens) {
    const needle = `@${token.label}`;
    for (const end of [caret, text[caret - 1] === ' ' ? caret - 1 : -1]) {
      const start = end - needle.length;
      if (start < 0 || text.slice(start, end) !== needle || !opensMention(text, start)) continue;
      return { text: text.slice(0, start) + text.slice(caret), caret: start };
    }
  }
  return null;
}

type Row = { kind: 'all' } | { kind: 'person'; person: Person };

export interface MentionPickerProps {
  data: Bootstrap;
  conv: Conversation;
  text: string;
  caret: number;
  messages: readonly Message[];
  onPick: (range: { start: number; end: number }, token: MentionToken) => void;
  onAddPerson: (person: Person) => void;
  onAskSide?: (person: Person) => void;
}

export interface MentionPickerState {
  view: ReactNode;
  /** True when the key was taken. */
  onKeyDown: (event: KeyboardEvent) => boolean;
  open: boolean;
}

/** The picker the composer shows above its text while an "@" query stands at the caret. */
export function useMentionPicker({ data, conv, text, caret, messages, onPick, onAddPerson, onAskSide }: MentionPickerProps): MentionPickerState {
  const found = mentionQueryAt(text, caret);
  const query = found?.query ?? null;
  const [dismissedAt, setDismissedAt] = useState<number | null>(null);
  const [index, setIndex] = useState(0);
  useEffect(() => setIndex(0), [query]);
  // A dismissal holds for its own "@" only: once that "@" is gone, a new one at the same place opens.
  const at = found?.at ?? null;
  useEffect(() => {
    if (at !== dismissedAt) setDismissedAt(null);
  }, [at]);
  const candidates = useMemo(() => (query === null ? null : mentionCandidates(data, conv, messages, query)), [data, conv, messages, query]);
  const rows: Row[] = candidates ? [...candidates.people.map((person): Row => ({ kind: 'person', person })), ...(candidates.all ? [{ kind: 'all' } as Row] : [])] : [];
  const outsiders = candidates?.outsiders ?? [];
  const open = found !== null && dismissedAt !== found.at && (rows.length > 0 || outsiders.length > 0 || !/\s/.test(found.query));
  const canAdd = conv.canManage === true && conv.kind !== 'direct';
  const myOrg = data.me.primaryOrgId ?? null;

  const pick = (row: Row) => {
    if (!found) return;
    // The inserted name would match again: the picker is done with this "@".
    setDismissedAt(found.at);
    const range = { start: found.at, end: caret };
    if (row.kind === 'all') onPick(range, { userId: 'all', label: translate('mention.all') });
    else onPick(range, { userId: row.person.id, label: row.person.name });
  };

  const onKeyDown = (event: KeyboardEvent): boolean => {
    if (!open || !found) return false;
    if (event.key === 'Escape') {
      setDismissedAt(found.at);
    } else if (rows.length === 0) {
      return false;
    } else if (event.key === 'ArrowDown') {
      setIndex((index + 1) % rows.length);
    } else if (event.key === 'ArrowUp') {
      setIndex((index - 1 + rows.length) % rows.length);
    } else if (event.key === 'Enter' || event.key === 'Tab') {
      pick(rows[Math.min(index, rows.length - 1)]);
    } else {
      return false;
    }
    event.preventDefault();
    return true;
  };

  const subtitle = (p: Person) => [p.title, p.orgId ? orgById(data, p.orgId)?.name : null].filter(Boolean).join(' · ');
  const view = open ? (
    <div className="composer-suggest mention-picker" role="listbox" aria-label={translate('mention.picker')}>
      {rows.length === 0 && outsiders.length === 0 ? <div className="muted small">{translate('mention.noMatch')}</div> : null}
      {rows.map((row, i) => (
        <div
          key={row.kind === 'all' ? 'all' : row.person.id}
          role="option"
          aria-selected={i === index}
          className={`suggest-row mention-row${i === index ? ' is-active' : ''}`}
          onMouseDown={(event) => {
            event.preventDefault();
            pick(row);
          }}
        >
          {row.kind === 'all' ? (
            <>
              <span className="mention-all-mark">@</span> <b>{translate('mention.allLabel')}</b> <span className="muted small">{translate('mention.allHint')}</span>
            </>
          ) : (
            <>
              <PersonAvatar person={row.person} size={20} /> <b>{row.person.name}</b> <span className="muted small">{subtitle(row.person)}</span>
            </>
          )}
        </div>
      ))}
      {outsiders.map((p) => (
        <div key={p.id} className="suggest-row mention-outsider">
          <PersonAvatar person={p} size={20} /> <span className="muted small grow">{translate('mention.notInChat', { name: firstName(p.name) })}</span>
          {canAdd ? (
            <button type="button" className="btn small" onMouseDown={(event) => event.preventDefault()} onClick={() => onAddPerson(p)}>
              {translate('mention.addToChat')}
            </button>
          ) : null}
          {onAskSide && myOrg !== null && p.orgId === myOrg ? (
            <button type="button" className="btn small ghost" onMouseDown={(event) => event.preventDefault()} onClick={() => onAskSide(p)}>
              {'💬 '}
              {translate('mention.askSide')}
            </button>
          ) : null}
        </div>
      ))}
    </div>
  ) : null;
  return { view, onKeyDown, open };
}
