// The WhatsApp panes of the grid and of the provider sidebar: one chat, and the chats of every linked
// account read page by page, searched and filtered, whose chats open inside the pane.
import { memo, useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react';
import type { WaAccount, WaChat } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { waScopeMatches, type WaPrivacyEvent } from '../core/waScope';
import { setGridDragData } from '../frame/grid/dragData';
import { usePaneMeta } from '../frame/grid/hooks';
import { PaneHead } from '../frame/grid/PaneControls';
import { currentLocale, errorText, translate, useLanguage } from '../frame/i18n';
import { isWaGroupJid } from '../frame/kit/whatsapp';
import { showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { headFrame, isPaneLive, type HostFrame } from './paneFrames';
import { WhatsAppIcon } from './ProviderIcons';
import { loadWaAccountsShared } from './waAccounts';
import { waApi } from './waApi';
import { WaChatBody } from './WaChatBody';
import { mergeWaChatPage, waChatId } from './waChatPages';
import { isWaGroup, isWorkWaChat, setWaWorkOnly, sortWaChats, useWaWorkOnly, waListTime } from './waChats';
import { waPrivacySyncText, waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';
import './waPanes.css';

const PAGE = '80';
const SEARCH_WAIT_MS = 250;
const FILTER_WAIT_MS = 120;

const chatName = (chat: Pick<WaChat, 'jid' | 'name'>) => chat.name || chat.jid.split('@')[0]!;

/** The grid pane of one WhatsApp chat, named by the pane's title until the chat is read. */
export function WaChatPane({ paneKey, accountId, jid, frame }: { paneKey: string; accountId: string; jid: string; frame: HostFrame }) {
  useLanguage();
  const meta = usePaneMeta()[paneKey];
  const name = meta?.title || jid.split('@')[0]!;
  return (
    <div className={frame.active ? 'pane-typed wa-chat-pane is-active' : 'pane-typed wa-chat-pane'}>
      <WaChatBody
        accountId={accountId}
        jid={jid}
        name={name}
        isGroup={isWaGroupJid(jid)}
        active={isPaneLive(frame)}
        head={(side) => <PaneHead icon={<WhatsAppIcon size={20} />} title={name} sub={meta?.sub || 'WhatsApp'} frame={headFrame(frame)} extra={side} />}
      />
    </div>
  );
}

// One formatter per language: a list of a thousand rows would otherwise build a thousand of them.
let fullFormat: { locale: string; format: Intl.DateTimeFormat } | null = null;

function fullTime(iso: string | null | undefined): string | undefined {
  const at = iso ? new Date(iso) : null;
  if (!at || Number.isNaN(at.getTime())) return undefined;
  const locale = currentLocale();
  if (fullFormat?.locale !== locale) fullFormat = { locale, format: new Intl.DateTimeFormat(locale, { dateStyle: 'full', timeStyle: 'short' }) };
  return fullFormat.format.format(at);
}

interface RowProps {
  chat: WaChat;
  pinBusy: boolean;
  onOpen: (chat: WaChat) => void;
  onPin: (chat: WaChat) => void;
}

/** A row draws again only when its own chat, the pin lock or the language changes; later pages leave it. */
const WaChatRow = memo(function WaChatRow({ chat, pinBusy, onOpen, onPin }: RowProps) {
  useLanguage();
  const name = chatName(chat);
  const group = isWaGroup(chat);
  const unread = chat.unread ?? 0;
  const pinned = Boolean(chat.pinned);
  const onKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
    event.preventDefault();
    onOpen(chat);
  };
  return (
    <div
      role="button"
      tabIndex={0}
      className={unread > 0 ? 'wa-pane-row is-unread' : 'wa-pane-row'}
      data-wa-chat={waChatId(chat)}
      draggable
      onDragStart={(event) => setGridDragData(event, 'wa', { accountId: chat.accountId, jid: chat.jid, name, isGroup: group }, name)}
      onClick={() => onOpen(chat)}
      onKeyDown={onKey}
    >
      <span className="wa-pane-kind" aria-hidden="true">
        {group ? '👥' : '👤'}
      </span>
      <span className="wa-pane-main">
        <span className="wa-pane-top">
          <span className="wa-pane-name">
            {pinned ? <span aria-label={translate('waPane.pinnedChat')}>📌 </span> : null}
            {name}
          </span>
          <span className="wa-pane-time small muted" title={fullTime(chat.lastMessageAt)}>
            {waListTime(chat.lastMessageAt)}
          </span>
        </span>
        <span className="wa-pane-preview small muted">{chat.lastPreview ?? ''}</span>
      </span>
      {unread > 0 ? <span className="pill">{unread}</span> : null}
      <button
        type="button"
        className={pinned ? 'icon-btn wa-pane-pin on' : 'icon-btn wa-pane-pin'}
        draggable={false}
        aria-pressed={pinned}
        disabled={pinBusy}
        title={translate(pinned ? 'wa.unpin' : 'wa.pin')}
        aria-label={translate(pinned ? 'waPane.unpinChat' : 'waPane.pinChat', { name })}
        onClick={(event) => {
          event.stopPropagation();
          onPin(chat);
        }}
      >
        📌
      </button>
    </div>
  );
});

interface Filters {
  search: string;
  groupsOnly: boolean;
  accountId: string;
}

/** The accounts as the privacy reset leaves them: not ready, and nothing counted until they are. */
function afterReset(accounts: WaAccount[] | null, event: WaPrivacyEvent): WaAccount[] | null {
  if (!event.reset || !accounts) return accounts;
  return accounts.map((a) => (a.id === event.accountId ? { ...a, privacyReady: false, chats: 0, groups: 0 } : a));
}

/** Every chat of the linked accounts, or of one, searched and narrowed to groups; pages load on demand. */
export function WaChatsPane({ frame }: { frame: HostFrame }) {
  useLanguage();
  const live = isPaneLive(frame);
  const revision = useClientStore((s) => s.waRevision);
  const workOnly = useWaWorkOnly();
  const [chats, setChats] = useState<WaChat[] | null>(null);
  const [accounts, setAccounts] = useState<WaAccount[] | null>(null);
  const [filters, setFilters] = useState<Filters>({ search: '', groupsOnly: false, accountId: '' });
  const [next, setNext] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [selected, setSelected] = useState<WaChat | null>(null);
  const [pinning, setPinning] = useState<string | null>(null);
  const sequence = useRef(0);
  const pinningRef = useRef<string | null>(null);
  const filtersRef = useRef(filters);
  filtersRef.current = filters;

  const endPin = () => {
    pinningRef.current = null;
    setPinning(null);
  };

  useWaPrivacyReset((event) => {
    sequence.current += 1;
    setChats((list) => list && list.filter((c) => !waScopeMatches(event, c)));
    setSelected((chat) => (chat && waScopeMatches(event, chat) ? null : chat));
    setAccounts((list) => afterReset(list, event));
    setNext(null);
    setBusy(false);
    setError('');
    endPin();
  });

  useEffect(() => {
    if (!live) return;
    let mounted = true;
    const guard = waVisibilityGuard();
    loadWaAccountsShared().then(
      (list) => mounted && guard() && setAccounts(list),
      (err: unknown) => mounted && guard() && setError(errorText(err)),
    );
    return () => {
      mounted = false;
    };
  }, [live, revision]);

  /** Loads a page for the load numbered `taken`; its answer counts while no newer load began. */
  const loadPage = (taken: number, cursor?: string) => {
    const { search, groupsOnly, accountId } = filtersRef.current;
    const guard = accountId ? waVisibilityGuard(accountId) : waVisibilityGuard();
    if (!guard()) return;
    const counts = () => sequence.current === taken && guard();
    setBusy(true);
    setError('');
    const q = search.trim();
    waApi
      .chats({ limit: PAGE, groups: groupsOnly ? '1' : undefined, q: q || undefined, accountId: accountId || undefined, cursor })
      .then(
        (answer) => {
          if (!counts()) return;
          setChats((held) => (cursor ? mergeWaChatPage(held ?? [], answer.chats) : sortWaChats(answer.chats)));
          setNext(answer.next ?? null);
        },
        (err: unknown) => counts() && setError(errorText(err)),
      )
      .finally(() => counts() && setBusy(false));
  };
  const loadFirst = () => loadPage(++sequence.current);

  useEffect(() => {
    sequence.current += 1;
    if (!live) return;
    const taken = sequence.current;
    const timer = setTimeout(() => loadPage(taken), filters.search ? SEARCH_WAIT_MS : FILTER_WAIT_MS);
    return () => {
      clearTimeout(timer);
      sequence.current += 1;
    };
    // loadPage reads the filters through their ref.
  }, [filters, revision, live]);

  const togglePin = (chat: WaChat) => {
    if (pinningRef.current) return;
    const id = waChatId(chat);
    pinningRef.current = id;
    setPinning(id);
    const guard = waVisibilityGuard(chat.accountId, chat.jid);
    const taken = sequence.current;
    waApi
      .patchChat(chat, { pinned: !chat.pinned })
      .then(
        (changed) => {
          if (!guard() || sequence.current !== taken) return;
          setChats((list) => list && sortWaChats(list.map((c) => (waChatId(c) === id ? { ...c, ...changed } : c))));
          loadFirst();
        },
        (err: unknown) => guard() && showToast(errorText(err)),
      )
      .finally(() => guard() && endPin());
  };

  const visible = (chat: WaChat) => clientStore.isWaChatVisible(chat.accountId, chat.jid);
  const latestPin = useRef(togglePin);
  latestPin.current = togglePin;
  const openRow = useCallback((chat: WaChat) => visible(chat) && setSelected(chat), []);
  const pinRow = useCallback((chat: WaChat) => latestPin.current(chat), []);
  const shown = (chats ?? []).filter((c) => visible(c) && (!workOnly || isWorkWaChat(c)));
  const open = selected && visible(selected) ? selected : null;
  const syncing = (accounts ?? []).some((a) => (!filters.accountId || a.id === filters.accountId) && a.privacyReady === false);
  const connected = (accounts ?? []).some((a) => a.status === 'connected');
  const change = (patch: Partial<Filters>) => setFilters((f) => ({ ...f, ...patch }));

  const list = () => {
    if (syncing) return <p role="status">{waPrivacySyncText()}</p>;
    if (chats === null) return <p className="muted">{translate('common.loading')}</p>;
    if (shown.length === 0) return <p className="muted">{translate(connected ? 'grid.noChats' : 'wa.syncing')}</p>;
    return shown.map((chat) => (
      <WaChatRow
        key={waChatId(chat)}
        chat={chat}
        pinBusy={pinning !== null}
        onOpen={openRow}
        onPin={pinRow}
      />
    ));
  };

  return (
    <div className={frame.active ? 'pane-typed wa-chats-pane is-active' : 'pane-typed wa-chats-pane'}>
      <PaneHead icon={<WhatsAppIcon size={20} />} title="WhatsApp" sub={open ? chatName(open) : translate('waPane.recent')} frame={headFrame(frame)} />
      {open ? (
        <div className="wa-pane-open">
          <div className="row wa-pane-bar">
            <button type="button" className="link-btn" onClick={() => setSelected(null)}>
              {translate('grid.backChats')}
            </button>
            <b className="ellipsis grow">{chatName(open)}</b>
          </div>
          <WaChatBody
            key={waChatId(open)}
            accountId={open.accountId}
            jid={open.jid}
            name={chatName(open)}
            isGroup={isWaGroup(open)}
            active={live}
            head={(side) => <div className="row end wa-pane-bar">{side}</div>}
          />
        </div>
      ) : null}
      <div className="pane-scroll wa-pane-list" hidden={open !== null}>
        {error ? (
          <p className="error" role="alert">
            {error}{' '}
            <button type="button" className="link-btn" onClick={loadFirst}>
              {translate('waPane.retry')}
            </button>
          </p>
        ) : null}
        {accounts !== null && accounts.length === 0 ? (
          <div className="wa-pane-empty">
            <p>{translate('grid.noWa')}</p>
            <button type="button" className="btn primary" onClick={() => navigate('/whatsapp')}>
              {translate('grid.connectWa')}
            </button>
          </div>
        ) : (
          <>
            <div className="wa-pane-tools">
              <input
                type="search"
                className="input"
                value={filters.search}
                aria-label={translate('grid.waSearch')}
                placeholder={translate('grid.waSearch')}
                onChange={(event) => change({ search: event.target.value })}
              />
              <div className="row wrap wa-pane-switches">
                <div className="row" role="group">
                  <button type="button" className={filters.groupsOnly ? 'chip' : 'chip on'} aria-pressed={!filters.groupsOnly} onClick={() => change({ groupsOnly: false })}>
                    {translate('grid.allKinds')}
                  </button>
                  <button type="button" className={filters.groupsOnly ? 'chip on' : 'chip'} aria-pressed={filters.groupsOnly} onClick={() => change({ groupsOnly: true })}>
                    {translate('grid.groupsOnly')}
                  </button>
                </div>
                <button type="button" className={workOnly ? 'chip on' : 'chip'} aria-pressed={workOnly} title={translate('wa.workOnlyHint')} onClick={() => setWaWorkOnly(!workOnly)}>
                  {translate('wa.workOnly')}
                </button>
                {accounts && accounts.length > 1 ? (
                  <select className="input wa-pane-account" aria-label={translate('wa.account')} value={filters.accountId} onChange={(event) => change({ accountId: event.target.value })}>
                    <option value="">{translate('wa.allAccounts')}</option>
                    {accounts.map((a) => (
                      <option key={a.id} value={a.id}>
                        {a.label || a.id}
                      </option>
                    ))}
                  </select>
                ) : null}
              </div>
            </div>
            <div className="wa-pane-rows" aria-busy={busy}>
              {list()}
            </div>
            {next ? (
              <button type="button" className="btn wa-pane-more" disabled={busy} onClick={() => loadPage(sequence.current, next)}>
                {translate('waPane.more')}
              </button>
            ) : null}
          </>
        )}
      </div>
    </div>
  );
}
