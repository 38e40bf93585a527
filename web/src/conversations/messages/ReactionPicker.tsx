// The page's emoji picker, a chunk of its own: nobody needs it before opening it.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { quickReactions, reactionActionEmoji } from '../../core/contract/constants';
import { translate } from '../../frame/i18n';
import {
  inTone, loadEmojiDataOrEmpty, readRecentEmoji, readSkinTone, rememberEmoji, searchEmoji, storeSkinTone, type EmojiItem,
} from './emojiData';
import { closeReactionPicker, type PickerRequest } from './reactionPicker';

const EDGE = 8;
const GROUP_TABS: [number, string][] = [[0, '😀'], [1, '👋'], [3, '🐻'], [4, '🍔'], [5, '✈️'], [6, '⚽'], [7, '💡'], [8, '🔣'], [9, '🏳️']];
const TONE_HANDS = ['✋', '✋🏻', '✋🏼', '✋🏽', '✋🏾', '✋🏿'];
const SEARCH_MAX = 120;

type Tab = 'recent' | number;

export function ReactionPicker({ request }: { request: PickerRequest }) {
  const ref = useRef<HTMLDivElement>(null);
  const [items, setItems] = useState<EmojiItem[] | null>(null);
  const [query, setQuery] = useState('');
  const [tone, setTone] = useState(readSkinTone);
  const [recent] = useState(readRecentEmoji);
  const [tab, setTab] = useState<Tab>(recent.length > 0 ? 'recent' : 0);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);

  useEffect(() => {
    let live = true;
    void loadEmojiDataOrEmpty().then((list) => live && setItems(list));
    return () => {
      live = false;
    };
  }, []);

  useLayoutEffect(() => {
    const box = ref.current?.getBoundingClientRect();
    if (!box) return;
    const left = Math.max(EDGE, Math.min(request.x, window.innerWidth - box.width - EDGE));
    const top = request.y + box.height + EDGE > window.innerHeight ? Math.max(EDGE, request.y - box.height - 12) : request.y;
    setPlace({ left, top });
  }, [request]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.stopPropagation();
        closeReactionPicker();
      }
    };
    const onDown = (event: MouseEvent) => {
      if (!ref.current?.contains(event.target as Node)) closeReactionPicker();
    };
    window.addEventListener('keydown', onKey, true);
    // A tick later, so the press that opened the picker does not close it.
    const timer = setTimeout(() => document.addEventListener('mousedown', onDown, true), 0);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      clearTimeout(timer);
      document.removeEventListener('mousedown', onDown, true);
    };
  }, []);

  const pick = (emoji: string) => {
    rememberEmoji(emoji);
    closeReactionPicker();
    request.onPick(emoji);
  };

  const shown = useMemo((): (EmojiItem | string)[] => {
    if (!items) return [];
    if (query.trim()) return searchEmoji(items, query, SEARCH_MAX);
    if (tab === 'recent') return recent.map((e) => items.find((i) => i.e === e || i.skins.includes(e)) ?? e);
    return items.filter((i) => i.group === tab);
  }, [items, query, tab, recent]);

  const cell = (entry: EmojiItem | string) => {
    const emoji = typeof entry === 'string' ? entry : inTone(entry, tone);
    const title = typeof entry === 'string' ? entry : entry.label + (entry.codes[0] ? ` · :${entry.codes[0]}:` : '');
    return (
      <button key={typeof entry === 'string' ? entry : entry.e} type="button" className="emoji-cell" title={title} aria-label={title} onClick={() => pick(emoji)}>
        {emoji}
      </button>
    );
  };

  let empty: string | null = null;
  if (items && shown.length === 0) empty = translate(query.trim() ? 'react.none' : tab === 'recent' ? 'react.noRecent' : 'react.none');

  return (
    <div
      ref={ref}
      className="emoji-picker"
      role="dialog"
      aria-label={translate('react.picker')}
      style={{ left: place?.left ?? request.x, top: place?.top ?? request.y, visibility: place ? 'visible' : 'hidden' }}
    >
      {request.quick ? (
        <div className="emoji-quick row">
          {quickReactions.map((e) => {
            const hint = request.actions ? (e === reactionActionEmoji.look ? translate('react.lookHint') : e === reactionActionEmoji.done ? translate('react.doneHint') : undefined) : undefined;
            return (
              <button key={e} type="button" className="emoji-cell" title={hint} aria-label={hint ?? e} onClick={() => pick(e)}>
                {e}
              </button>
            );
          })}
        </div>
      ) : null}
      <div className="row">
        <input
          className="input grow"
          autoFocus
          value={query}
          placeholder={translate('react.search')}
          aria-label={translate('react.search')}
          onChange={(event) => setQuery(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            const first = items && query.trim() ? searchEmoji(items, query, 1)[0] : undefined;
            if (first) pick(inTone(first, tone));
          }}
        />
        <select
          className="input emoji-skin"
          aria-label={translate('react.skin')}
          value={tone}
          onChange={(event) => {
            const next = Number(event.target.value);
            setTone(next);
            storeSkinTone(next);
          }}
        >
          {TONE_HANDS.map((hand, t) => (
            <option key={t} value={t}>
              {hand}
            </option>
          ))}
        </select>
      </div>
      {query.trim() ? null : (
        <div className="emoji-tabs row" role="tablist">
          <button type="button" role="tab" aria-selected={tab === 'recent'} title={translate('react.recent')} aria-label={translate('react.recent')} onClick={() => setTab('recent')}>
            🕘
          </button>
          {GROUP_TABS.map(([group, icon]) => (
            <button key={group} type="button" role="tab" aria-selected={tab === group} title={translate(`react.group${group}`)} aria-label={translate(`react.group${group}`)} onClick={() => setTab(group)}>
              {icon}
            </button>
          ))}
        </div>
      )}
      <div className="emoji-grid">{items === null ? <p className="muted">{translate('common.loading')}</p> : empty ? <p className="muted">{empty}</p> : shown.map(cell)}</div>
    </div>
  );
}
