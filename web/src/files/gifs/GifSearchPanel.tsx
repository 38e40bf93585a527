import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText, useLanguage, translate } from '../../frame/i18n';
import { fetchGifPage, type Gif, type PoweredBy } from './gifRequests';
import { maxGifQuery } from './gifCommand';
import { GifTileGrid } from './GifTileGrid';
import { LoadFailure, PanelField, PanelHeading, PoweredByLink } from './PanelParts';

const DEBOUNCE_MS = 350;
const NEAR_END_PX = 200;
const LAST_TILES = 4;

interface Props {
  initialQuery: string;
  disabled: boolean;
  onPick: (gif: Gif) => void;
}

interface Listing {
  /** The query these results answer. */
  query: string;
  items: Gif[];
  next: string | null;
  provider: string;
  poweredBy: PoweredBy | null;
}

const touchScreen = () => typeof matchMedia === 'function' && matchMedia('(hover: none) and (pointer: coarse)').matches;

/** The GIF tab: a search field, the featured or found GIFs, and further pages as the end comes near. */
export function GifSearchPanel({ initialQuery, disabled, onPick }: Props) {
  const lang = useLanguage();
  const [field, setField] = useState(initialQuery);
  const [query, setQuery] = useState(initialQuery.trim());
  const [listing, setListing] = useState<Listing>({ query: '', items: [], next: null, provider: '', poweredBy: null });
  const [loading, setLoading] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);
  const ticket = useRef(0);
  const input = useRef<HTMLInputElement>(null);
  const scroller = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const typed = field.trim();
    if (typed === query) return;
    const timer = setTimeout(() => setQuery(typed), DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [field, query]);

  const load = useCallback(
    (first: boolean, cursor: string | null) => {
      // Only the latest request may change the list: an older answer finds its ticket gone.
      const mine = ++ticket.current;
      setLoading(true);
      setFailure(null);
      fetchGifPage(query, lang, cursor).then(
        (page) => {
          if (mine !== ticket.current) return;
          setLoading(false);
          setListing((old) => {
            const kept = first ? [] : old.items;
            const seen = new Set(kept.map((g) => g.id));
            const added = page.items.filter((g) => !seen.has(g.id) && seen.add(g.id));
            return { query, items: [...kept, ...added], next: page.next ?? null, provider: page.provider ?? '', poweredBy: page.poweredBy ?? null };
          });
        },
        (error: unknown) => {
          if (mine !== ticket.current) return;
          setLoading(false);
          setFailure(errorText(error));
        },
      );
    },
    [query, lang],
  );

  useEffect(() => {
    setListing((old) => ({ ...old, query, items: [], next: null }));
    load(true, null);
  }, [load, attempt]);

  const more = useCallback(() => {
    if (listing.next && !loading && !failure) load(false, listing.next);
  }, [listing.next, loading, failure, load]);

  // The end of the grid within 200 px of the panel's visible area brings the next page: after a
  // scroll, and after a page that leaves the panel short.
  const checkEnd = useCallback(() => {
    const el = scroller.current;
    if (el && el.scrollHeight - (el.scrollTop + el.clientHeight) <= NEAR_END_PX) more();
  }, [more]);
  useEffect(checkEnd, [checkEnd, listing.items.length]);

  // Results of an earlier text are never sent for the one now typed.
  const pickFirst = () => {
    if (listing.query === field.trim() && listing.items[0]) onPick(listing.items[0]);
  };

  const placeholder = listing.provider === 'klipy' ? translate('gif.searchKlipy') : listing.provider === 'openverse' ? translate('gif.searchFree') : translate('gif.searchLabel');
  const shownQuery = listing.query;
  return (
    <div className="gif-panel">
      <PanelField inputRef={input} gridScope={scroller} value={field} max={maxGifQuery} label={placeholder} disabled={disabled} onChange={setField} onEnter={pickFirst} />
      <PanelHeading text={shownQuery ? translate('gif.results', { q: shownQuery }) : translate('gif.trending')} loading={loading} />
      <div ref={scroller} className="gif-scroll" onScroll={checkEnd}>
        <LoadFailure text={failure} onRetry={() => setAttempt((n) => n + 1)} />
        {!loading && !failure && listing.items.length === 0 && listing.query === query ? (
          <p className="gif-empty small muted">{translate('gif.empty', { q: shownQuery })}</p>
        ) : null}
        <GifTileGrid
          items={listing.items}
          label={placeholder}
          disabled={disabled}
          onPick={onPick}
          onLeave={() => input.current?.focus()}
          onMove={(index, shown) => {
            if (index >= shown - LAST_TILES) more();
          }}
        />
        {listing.next && !loading && !failure ? (
          <button type="button" className="btn gif-more" disabled={disabled} onClick={more}>
            {translate('gif.more')}
          </button>
        ) : null}
      </div>
      <div className="gif-foot small muted">
        {listing.provider === 'openverse' ? <p className="gif-free-note">{translate('gif.freeNote')}</p> : null}
        {touchScreen() ? null : <span className="gif-keys">{translate('gif.keys')}</span>}
        <PoweredByLink poweredBy={listing.poweredBy} />
      </div>
    </div>
  );
}
