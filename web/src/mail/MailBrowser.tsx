// The live mailbox browser: provider, box and category, search and filters, pages of 50 read through
// the shared caches, hover prefetch, and the preview. Four hosts use it: the mail screen, the pick-a-mail
// dialog (compact), the mailbox pane and the provider sidebar (in a pane).
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { setGridDragData } from '../frame/grid/dragData';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { initials, personColor, sessionGuard } from '../frame/kit';
import { openContextMenu } from '../frame/overlays';
import { cachedMailList, getMailCached, liveMailHtmlCached, storeMailList } from './mailCaches';
import type { MailboxMessage, MailConnection, MailPage, MailProvider } from './mailboxTypes';
import { categoriesOf, defaultMailFilter, isSearchActive, MAIL_BOXES, mailQuery, mailQueryKey, sentCategory, type MailFilter, type MailQuery } from './mailFilter';
import { clearedFilter, MailFilterBar, type MailEditor } from './MailFilterBar';
import { addressName, HighlightTerms, providerName, shortMailDate } from './mailFormat';
import { currentMailPins, MailPinButton, mailPinMenuItems, PinnedMailList } from './mailPins';
import { MailPreview } from './MailPreview';
import { MailDirection, MailProviderIcon } from './ProviderIcons';
import './mailbox.css';

const SEARCH_DEBOUNCE_MS = 400;
const LIST_FRESH_MS = 20_000;
const PREFETCH_MS = 250;

export interface MailBrowserProps {
  connections: readonly MailConnection[];
  onPick: (provider: MailProvider, item: MailboxMessage) => void;
  pickLabel: string;
  /** Dialog use: no grid pin button and no dragging. */
  compact?: boolean;
  /** Pane use: no grid pin button, dragging kept. */
  inPane?: boolean;
  /** Replaces the built-in preview. */
  onOpen?: (provider: MailProvider, item: MailboxMessage) => void;
}

/** The first recipient of a sent message, else the sender. */
const counterpart = (item: MailboxMessage) => (item.box === 'sent' ? item.to[0] : item.from);

function headingText(provider: MailProvider, filter: MailFilter, category: string | undefined, loaded: number | null, more: boolean): string {
  const name = providerName(provider);
  if (isSearchActive(filter)) {
    return loaded === null ? translate('mail.searching') : translate('mail.results', { n: `${loaded}${more ? '+' : ''}`, name });
  }
  if (filter.box === 'inbox' && category && category !== 'any') return `${translate('mail.latest.inbox')} · ${translate(`mail.cat.${category}`)}`;
  return translate(`mail.latest.${filter.box}`);
}

export function MailBrowser({ connections, onPick, pickLabel, compact = false, inPane = false, onOpen }: MailBrowserProps) {
  useLanguage();
  const active = useMemo(() => connections.filter((c) => c.status === 'active'), [connections]);
  const [provider, setProvider] = useState<MailProvider | null>(active[0]?.provider ?? null);
  const [filter, setFilterState] = useState<MailFilter>(defaultMailFilter);
  const [picked, setPicked] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [editor, setEditor] = useState<MailEditor>(null);
  const [items, setItems] = useState<MailboxMessage[] | null>(null);
  const [next, setNext] = useState<string | null>(null);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [preview, setPreview] = useState<MailboxMessage | null>(null);
  const sequence = useRef(0);
  const itemsRef = useRef<MailboxMessage[] | null>(null);
  itemsRef.current = items;
  const prefetch = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    if (provider === null && active[0]) setProvider(active[0].provider);
  }, [active, provider]);

  const setFilter = useCallback((change: (f: MailFilter) => MailFilter) => setFilterState(change), []);

  // The search text reaches the filter once typing pauses.
  useEffect(() => {
    const timer = setTimeout(() => {
      const q = search.trim();
      setFilterState((f) => (f.q === q ? f : { ...f, q }));
    }, SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [search]);

  const query = useMemo(() => (provider ? mailQuery(provider, filter, picked) : null), [provider, filter, picked]);
  const key = query ? mailQueryKey(query) : '';

  const load = useCallback(async (current: MailQuery, page?: string, fresh = false) => {
    const seq = ++sequence.current;
    const sameSession = sessionGuard();
    const isCurrent = () => sequence.current === seq && sameSession();
    setBusy(true);
    setError('');
    try {
      const answer = (await clientStore.listMail({ ...current, page, fresh })) as MailPage;
      if (!isCurrent()) return;
      const loaded = page ? [...(itemsRef.current ?? []), ...answer.items] : answer.items;
      storeMailList(mailQueryKey(current), { items: loaded, next: answer.nextPage, at: Date.now() });
      setItems(loaded);
      setNext(answer.nextPage);
    } catch (err) {
      if (!isCurrent()) return;
      setError(errorText(err));
      if (!page) setItems((held) => held ?? []);
    } finally {
      if (sequence.current === seq) setBusy(false);
    }
  }, []);

  useEffect(() => {
    if (!key) return;
    // The key is the query's own JSON.
    const current = JSON.parse(key) as MailQuery;
    const cached = cachedMailList(key);
    setError('');
    if (!cached) {
      setItems(null);
      setNext(null);
      void load(current);
      return;
    }
    setItems(cached.items);
    setNext(cached.next);
    if (Date.now() - cached.at > LIST_FRESH_MS) {
      void load(current);
    } else {
      // An answer still on its way belongs to the query this one replaced.
      sequence.current += 1;
      setBusy(false);
    }
  }, [key, load]);

  useEffect(
    () => () => {
      if (prefetch.current) clearTimeout(prefetch.current);
    },
    [],
  );

  if (!provider || !query) return null;

  const startPrefetch = (item: MailboxMessage) => {
    if (prefetch.current) clearTimeout(prefetch.current);
    prefetch.current = setTimeout(() => {
      prefetch.current = null;
      getMailCached(provider, item.id).catch(() => {});
      liveMailHtmlCached(provider, item.id).catch(() => {});
    }, PREFETCH_MS);
  };
  const stopPrefetch = () => {
    if (prefetch.current) clearTimeout(prefetch.current);
    prefetch.current = null;
  };

  const chooseProvider = (next: MailProvider) => {
    if (next === provider) return;
    setProvider(next);
    setPicked(null);
  };
  const clear = () => {
    setSearch('');
    setFilterState(clearedFilter);
    setEditor(null);
  };
  const open = (item: MailboxMessage) => (onOpen ? onOpen(provider, item) : setPreview(item));
  const searching = isSearchActive(filter);
  const category = sentCategory(provider, filter, picked);
  const draggable = !compact || inPane;
  const name = providerName(provider);

  return (
    <div className={`mail-browser${compact ? ' is-compact' : ''}${inPane ? ' in-pane' : ''}`}>
      {active.length > 1 ? (
        <div className="row mail-providers" role="tablist">
          {active.map((c) => (
            <button
              key={c.provider}
              type="button"
              role="tab"
              aria-selected={c.provider === provider}
              className={c.provider === provider ? 'chip on' : 'chip'}
              onClick={() => chooseProvider(c.provider)}
            >
              <MailProviderIcon provider={c.provider} size={16} /> {providerName(c.provider)}
            </button>
          ))}
        </div>
      ) : null}
      <div className="row wrap mail-toolbar">
        <label className="mail-box-select">
          <span className="small muted">{translate('mail.box')}</span>{' '}
          <select className="input" value={filter.box} onChange={(e) => setFilterState((f) => ({ ...f, box: e.target.value as MailFilter['box'] }))}>
            {MAIL_BOXES.map((box) => (
              <option key={box} value={box}>
                {translate(`mail.box.${box}`)}
              </option>
            ))}
          </select>
        </label>
        <input
          className="input grow mail-search"
          type="search"
          aria-label={translate('mail.search')}
          placeholder={translate('mail.searchPh')}
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        <button type="button" className="btn small mail-refresh" disabled={busy} onClick={() => void load(query, undefined, true)} title={translate('mail.refresh')}>
          ⟳ {translate('mail.refresh')}
        </button>
      </div>
      {filter.box === 'inbox' ? (
        <div className="row wrap mail-categories" role="group" aria-label={translate('mail.cat')}>
          {categoriesOf(provider).map((c) => (
            <button key={c} type="button" className={c === category ? 'chip on' : 'chip'} aria-pressed={c === category} onClick={() => setPicked(c)}>
              {translate(`mail.cat.${c}`)}
            </button>
          ))}
        </div>
      ) : null}
      <MailFilterBar
        provider={provider}
        filter={filter}
        setFilter={setFilter}
        editor={editor}
        setEditor={setEditor}
        clearable={Boolean(search) || searching}
        onClear={clear}
      />
      <div className="mail-heading small muted">{headingText(provider, filter, category, items === null ? null : items.length, next !== null)}</div>
      {error ? <p className="error mail-error">{error}</p> : null}
      {filter.box === 'inbox' && !searching ? (
        // A pin holds every field of a mailbox message, with what the pin does not know left empty.
        <PinnedMailList where="mail" provider={provider} onOpen={(_, pinned) => open(pinned as MailboxMessage)} />
      ) : null}
      {items === null ? (
        <p className="muted">{translate('common.loading')}</p>
      ) : items.length === 0 ? (
        <p className="muted mail-empty">{translate(searching ? 'mail.noResults' : 'mail.empty')}</p>
      ) : (
        <ul className="mail-rows">
          {items.map((item) => {
            const other = counterpart(item);
            const otherName = addressName(other);
            const subject = item.subject || translate('mail.noSubject');
            return (
              <li
                key={item.id}
                className={item.unread ? 'mail-row is-unread' : 'mail-row'}
                data-mail-id={item.id}
                draggable={draggable}
                onDragStart={draggable ? (e) => setGridDragData(e, 'mail', { provider, id: item.id, subject: item.subject, from: otherName }, subject) : undefined}
                onPointerEnter={() => startPrefetch(item)}
                onTouchStart={() => startPrefetch(item)}
                onPointerLeave={stopPrefetch}
                onContextMenu={(e) => {
                  e.preventDefault();
                  openContextMenu(e.clientX, e.clientY, mailPinMenuItems(item, currentMailPins()));
                }}
              >
                <button type="button" className="mail-row-open" onClick={() => open(item)}>
                  <span className="mail-avatar" style={{ background: personColor(other?.email || item.id) }} aria-hidden="true">
                    {initials(otherName || '?')}
                  </span>
                  <span className="mail-row-main">
                    <span className="mail-row-top">
                      {filter.box !== 'inbox' ? <MailDirection out={item.box === 'sent'} /> : null}
                      <span className="mail-row-who">
                        {item.box === 'sent' ? `${translate('mail.toShort')} ` : ''}
                        {otherName}
                      </span>
                      <span className="mail-row-date small muted">{shortMailDate(item.date)}</span>
                    </span>
                    <span className="mail-row-subject">
                      <HighlightTerms text={subject} q={filter.q} />
                    </span>
                    <span className="mail-row-snippet small muted">
                      {item.hasAttachments ? '📎 ' : ''}
                      <HighlightTerms text={item.snippet} q={filter.q} />
                    </span>
                  </span>
                </button>
                {!compact && !inPane ? <PinToGridButton payload={{ kind: 'mail', provider, id: item.id, subject: item.subject, from: otherName }} name={subject} /> : null}
                <MailPinButton m={item} />
                <button type="button" className="btn small primary mail-pick" onClick={() => onPick(provider, item)}>
                  {pickLabel}
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {next && items ? (
        <button type="button" className="btn mail-more" disabled={busy} onClick={() => void load(query, next)}>
          {translate('mail.more')}
        </button>
      ) : null}
      <p className="small muted mail-foot">{translate(searching ? 'mail.searchFoot' : 'mail.liveFoot', { name })}</p>
      {preview ? <MailPreview provider={provider} item={preview} pickLabel={pickLabel} pin={!compact} onPick={onPick} onClose={() => setPreview(null)} /> : null}
    </div>
  );
}
