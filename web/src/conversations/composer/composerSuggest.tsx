// The composer's autocompletes for emoji shortcodes (":ta") and conversation references ("#Gen").
import { useEffect, useMemo, useState, type KeyboardEvent, type ReactNode } from 'react';
import type { Bootstrap, Conversation } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { compareConversations, ConversationAvatar, conversationTitle, isDerivedThread } from '../../frame/kit';
import { conversationFormatter, quickSearch } from '../../frame/quick/search';
import { emojiShortcode, loadEmojiDataOrEmpty, rememberEmoji, searchEmoji, type EmojiItem } from '../messages/emojiData';
import { refQueryAt } from './composerText';

export interface Autocomplete {
  view: ReactNode;
  /** True when the key was taken. */
  onKeyDown: (event: KeyboardEvent) => boolean;
}

const SUGGESTIONS = 8;
const SHORTCODE = /(?:^|\s):([\p{L}\p{N}_+-]{2,30})$/u;

export function shortcodeQueryAt(text: string, caret: number): { at: number; query: string } | null {
  const m = SHORTCODE.exec(text.slice(0, caret));
  return m ? { at: caret - m[1].length - 1, query: m[1] } : null;
}

/** Moves the highlight with the arrows, picks with Enter or Tab and dismisses with Escape. */
function listKeys(event: KeyboardEvent, count: number, index: number, setIndex: (n: number) => void, pick: () => void, dismiss: () => void): boolean {
  if (event.key === 'Escape') {
    dismiss();
  } else if (count === 0) {
    return false;
  } else if (event.key === 'ArrowDown') {
    setIndex((index + 1) % count);
  } else if (event.key === 'ArrowUp') {
    setIndex((index - 1 + count) % count);
  } else if (event.key === 'Enter' || event.key === 'Tab') {
    pick();
  } else {
    return false;
  }
  event.preventDefault();
  return true;
}

/** The highlighted row (back to the first whenever the query changes) and the position dismissed with Escape. */
function useChoice(query: string | null) {
  const [dismissedAt, setDismissedAt] = useState<number | null>(null);
  const [index, setIndex] = useState(0);
  useEffect(() => setIndex(0), [query]);
  return { dismissedAt, setDismissedAt, index, setIndex };
}

/** The list above the composer; a mouse-down picks a row without moving the focus. */
function SuggestList<T>({ label, rows, index, keyOf, onPick, children, empty }: {
  label: string;
  rows: readonly T[];
  index: number;
  keyOf: (row: T) => string;
  onPick: (row: T) => void;
  children: (row: T) => ReactNode;
  empty?: ReactNode;
}) {
  return (
    <div className="composer-suggest" role="listbox" aria-label={label}>
      {rows.length === 0 ? empty : null}
      {rows.map((row, i) => (
        <div
          key={keyOf(row)}
          role="option"
          aria-selected={i === index}
          className={`suggest-row${i === index ? ' is-active' : ''}`}
          onMouseDown={(event) => {
            event.preventDefault();
            onPick(row);
          }}
        >
          {children(row)}
        </div>
      ))}
    </div>
  );
}

export function useEmojiSuggest({ text, caret, onPick }: { text: string; caret: number; onPick: (range: { start: number; end: number }, emoji: string) => void }): Autocomplete {
  const found = shortcodeQueryAt(text, caret);
  const [items, setItems] = useState<EmojiItem[] | null>(null);
  const wanted = found !== null;
  useEffect(() => {
    if (!wanted || items) return;
    let live = true;
    void loadEmojiDataOrEmpty().then((list) => live && setItems(list));
    return () => {
      live = false;
    };
  }, [wanted, items]);
  const query = found?.query ?? '';
  const { dismissedAt, setDismissedAt, index, setIndex } = useChoice(query);
  const results = useMemo(() => (items && query ? searchEmoji(items, query, SUGGESTIONS) : []), [items, query]);
  const open = found !== null && dismissedAt !== found.at && results.length > 0;
  const pick = (item: EmojiItem) => {
    if (!found) return;
    rememberEmoji(item.e);
    onPick({ start: found.at, end: caret }, item.e);
  };
  const view = open ? (
    <SuggestList label={translate('react.suggest')} rows={results} index={index} keyOf={(item) => item.e} onPick={pick}>
      {(item) => {
        const code = emojiShortcode(item, query);
        return (
          <>
            <span className="suggest-emoji">{item.e}</span> <b>{code ? `:${code}:` : item.label}</b> <span className="muted small">{item.label}</span>
          </>
        );
      }}
    </SuggestList>
  ) : null;
  return {
    view,
    onKeyDown: (event) => (open && found ? listKeys(event, results.length, index, setIndex, () => pick(results[index]), () => setDismissedAt(found.at)) : false),
  };
}

const REF_CANDIDATES = 8;

export function refCandidates(data: Bootstrap, query: string, currentId: string): Conversation[] {
  let list: Conversation[];
  if (query.trim()) {
    const found = quickSearch(data, query, conversationFormatter(data));
    list = [...found.groups, ...found.chats];
  } else {
    list = data.conversations.filter((c) => !isDerivedThread(c)).sort(compareConversations);
  }
  return list.filter((c) => c.id !== currentId).slice(0, REF_CANDIDATES);
}

export function useRefPicker({ data, conversationId, text, caret, onPick }: { data: Bootstrap; conversationId: string; text: string; caret: number; onPick: (range: { start: number; end: number }, c: Conversation, title: string) => void }): Autocomplete {
  const found = refQueryAt(text, caret);
  const query = found?.query ?? null;
  const { dismissedAt, setDismissedAt, index, setIndex } = useChoice(query);
  const candidates = useMemo(() => (query === null ? [] : refCandidates(data, query, conversationId)), [data, query, conversationId]);
  const open = found !== null && dismissedAt !== found.at && (candidates.length > 0 || !/\s/.test(found.query));
  const workspaces = useMemo(() => new Map((data.workspaces ?? []).map((w) => [w.id, w.name])), [data.workspaces]);
  const pick = (c: Conversation) => found && onPick({ start: found.at, end: caret }, c, conversationTitle(data, c));
  const view = open ? (
    <SuggestList
      label={translate('ref.picker')}
      rows={candidates}
      index={index}
      keyOf={(c) => c.id}
      onPick={pick}
      empty={<div className="muted small">{translate('ref.noMatch')}</div>}
    >
      {(c) => (
        <>
          <ConversationAvatar c={c} size={20} /> <b>{conversationTitle(data, c)}</b>{' '}
          <span className="muted small">{c.kind === 'direct' ? translate('chat.aDirect') : (workspaces.get(c.workspaceId ?? '') ?? '')}</span>
        </>
      )}
    </SuggestList>
  ) : null;
  return {
    view,
    onKeyDown: (event) => (open && found ? listKeys(event, candidates.length, index, setIndex, () => pick(candidates[index]), () => setDismissedAt(found.at)) : false),
  };
}
