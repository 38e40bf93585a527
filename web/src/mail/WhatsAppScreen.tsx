import { useCallback, useEffect, useRef, useState } from 'react';
import type { WaAccount, WaCategory, WaChat } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import type { WaPrivacyEvent } from '../core/waScope';
import { GridSideToggle } from '../frame/grid/GridSideToggle';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { WaAccountCard } from './WaAccountCard';
import { WaChatCard } from './WaChatCard';
import { WaChatPanel } from './WaChatPanel';
import { WaConnectDialog } from './WaConnectDialog';
import { WaDraftsCard } from './WaDraftsCard';
import { waApi, type WaCategoryCounts, type WaChatFilters, type WaChatPatch } from './waApi';
import { isWorkWaChat, setWaWorkOnly, useWaWorkOnly, waCategories, waCategoryIcons } from './waChats';
import { waPrivacyEventMatches, waPrivacySyncText, waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';
import './whatsapp.css';

const SEARCH_DELAY_MS = 250;
const POLL_MS = 3000;
const LINKING = new Set(['pending', 'qr', 'reconnecting']);

const sameChat = (a: WaChat, b: WaChat) => a.accountId === b.accountId && a.jid === b.jid;

interface Filters {
  account: string | null;
  category: WaCategory | null;
  groups: boolean;
  hidden: boolean;
  search: string;
}

function chatFilters(f: Filters): WaChatFilters {
  const q = f.search.trim();
  return {
    accountId: f.account ?? undefined,
    category: f.category ?? undefined,
    groups: f.groups ? '1' : undefined,
    hidden: f.hidden ? '1' : undefined,
    q: q || undefined,
  };
}

/** The linked accounts and the accounts' chats, sorted into categories. */
export function WhatsAppScreen() {
  const revision = useClientStore((s) => s.waRevision);
  const workOnly = useWaWorkOnly();
  const [accounts, setAccounts] = useState<WaAccount[] | null>(null);
  const [max, setMax] = useState(5);
  const [connecting, setConnecting] = useState(false);
  const [chats, setChats] = useState<WaChat[]>([]);
  const [counts, setCounts] = useState<WaCategoryCounts>({});
  const [selected, setSelected] = useState<WaChat | null>(null);
  const [filters, setFilters] = useState<Filters>({ account: null, category: null, groups: false, hidden: false, search: '' });
  const sequence = useRef(0);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useWaPrivacyReset((event: WaPrivacyEvent) => {
    sequence.current += 1;
    setChats((list) => list.filter((c) => !waPrivacyEventMatches(event, c)));
    setSelected((c) => (c && waPrivacyEventMatches(event, c) ? null : c));
    if (event.reset) {
      setAccounts((list) => list?.map((a) => (a.id === event.accountId ? { ...a, privacyReady: false, chats: 0, groups: 0 } : a)) ?? null);
    }
    setCounts({});
  });

  const loadAccounts = useCallback(async () => {
    const ok = waVisibilityGuard();
    try {
      const answer = await waApi.accounts();
      if (!mounted.current || !ok()) return;
      setAccounts(answer.accounts);
      setMax(answer.max);
    } catch {
      // The accounts shown stay.
    }
  }, []);
  useEffect(() => {
    void loadAccounts();
  }, [loadAccounts, revision]);
  const linking = Boolean(accounts?.some((a) => LINKING.has(a.status ?? '')));
  useEffect(() => {
    if (!linking) return;
    const timer = setInterval(() => void loadAccounts(), POLL_MS);
    return () => clearInterval(timer);
  }, [linking, loadAccounts]);

  const loadChats = useCallback(async () => {
    sequence.current += 1;
    const mine = sequence.current;
    const ok = filters.account === null ? waVisibilityGuard() : waVisibilityGuard(filters.account);
    if (!ok()) return;
    try {
      const answer = await waApi.chats(chatFilters(filters));
      if (!mounted.current || sequence.current !== mine || !ok()) return;
      setChats(answer.chats);
      setCounts(answer.categories ?? {});
    } catch {
      // The list shown stays.
    }
  }, [filters]);
  const latestLoad = useRef(loadChats);
  latestLoad.current = loadChats;
  const searching = filters.search.trim() !== '';
  // An account's chats are held back while its privacy synchronizes: they load again once it is ready.
  const syncing = Boolean(accounts?.some((a) => (filters.account === null || a.id === filters.account) && a.privacyReady === false));
  useEffect(() => {
    if (!searching) {
      void loadChats();
      return;
    }
    const timer = setTimeout(() => void loadChats(), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [loadChats, searching, revision, syncing]);

  const replaceChat = (chat: WaChat) => {
    setChats((list) => list.map((c) => (sameChat(c, chat) ? chat : c)));
    setSelected((c) => (c && sameChat(c, chat) ? chat : c));
  };
  const onChanged = (chat: WaChat) => {
    if (clientStore.isWaChatVisible(chat.accountId, chat.jid)) replaceChat(chat);
  };
  const patchChat = async (chat: WaChat, patch: WaChatPatch) => {
    const ok = waVisibilityGuard(chat.accountId, chat.jid);
    if (!ok()) return;
    try {
      const answer = await waApi.patchChat(chat, patch);
      if (!mounted.current || !ok()) return;
      replaceChat(answer);
      void latestLoad.current();
    } catch (error) {
      if (mounted.current && ok()) showToast(errorText(error));
    }
  };
  const organize = async () => {
    try {
      const { changed } = await waApi.organize();
      showToast(translate('wa.organized', { n: changed }));
      void latestLoad.current();
    } catch (error) {
      showToast(errorText(error));
    }
  };

  const set = (change: Partial<Filters>) => setFilters((f) => ({ ...f, ...change }));
  const list = accounts ?? [];
  const connected = list.some((a) => a.status === 'connected');
  const total = (category: WaCategory) => counts[category]?.total ?? 0;
  const allTotal = waCategories.reduce((sum, category) => sum + total(category), 0);
  const shown = workOnly ? chats.filter(isWorkWaChat) : chats;
  const multi = list.length > 1;
  const open = selected && clientStore.isWaChatVisible(selected.accountId, selected.jid) ? selected : null;
  const connectButton = (
    <button type="button" className="btn small primary" onClick={() => setConnecting(true)}>
      {translate('wa.connect')}
    </button>
  );

  return (
    <ScreenPage
      title={translate('wa.title')}
      actions={
        <>
          <PinToGridButton payload={{ kind: 'section', section: 'wachats' }} name="WhatsApp" />
          <GridSideToggle />
          {accounts && list.length < max ? connectButton : null}
        </>
      }
    >
      <div className="wa-screen">
        <p className="small muted">{translate('wa.intro')}</p>
        {accounts && list.length === 0 ? (
          <div className="card wa-empty">
            <div aria-hidden="true">👤 🏪</div>
            <h3>{translate('wa.emptyTitle')}</h3>
            <p className="small">{translate('wa.emptyBody')}</p>
            {connectButton}
          </div>
        ) : (
          <div className="wa-accounts">
            {list.map((a) => (
              <WaAccountCard key={a.id} a={a} onChanged={() => void loadAccounts()} />
            ))}
          </div>
        )}
        <WaDraftsCard revision={revision} />
        {connected || allTotal > 0 ? (
          <section className="wa-organizer list">
            <div className="row">
              <h2 className="grow">✦ {translate('wa.organizer')}</h2>
              <button type="button" className="btn small" title={translate('wa.reorganizeHint')} onClick={() => void organize()}>
                {translate('wa.reorganize')}
              </button>
            </div>
            <div className="wa-tabs" role="toolbar">
              <button type="button" className="btn small wa-tab" aria-pressed={workOnly} title={translate('wa.workOnlyHint')} onClick={() => setWaWorkOnly(!workOnly)}>
                {translate('wa.workOnly')} {total('trabajo') + total('clientes')}
              </button>
              <button type="button" className="btn small wa-tab" aria-pressed={filters.category === null} onClick={() => set({ category: null })}>
                {translate('wa.cat.all')} {allTotal}
              </button>
              {waCategories.map((category) => (
                <button key={category} type="button" className="btn small wa-tab" data-category={category} aria-pressed={filters.category === category} onClick={() => set({ category })}>
                  {waCategoryIcons[category]} {translate(`wa.cat.${category}`)} {total(category)}
                  {(counts[category]?.unread ?? 0) > 0 ? <span className="pill">{counts[category]?.unread}</span> : null}
                </button>
              ))}
            </div>
            <div className="wa-toolbar">
              <input
                type="search"
                className="input grow"
                value={filters.search}
                placeholder={translate('wa.search')}
                aria-label={translate('wa.search')}
                onChange={(e) => set({ search: e.target.value })}
              />
              {multi ? (
                <select className="input" aria-label={translate('wa.account')} value={filters.account ?? ''} onChange={(e) => set({ account: e.target.value || null })}>
                  <option value="">{translate('wa.allAccounts')}</option>
                  {list.map((a) => (
                    <option key={a.id} value={a.id}>
                      {a.label}
                    </option>
                  ))}
                </select>
              ) : null}
              <div className="row" role="group">
                <button type="button" className="btn small" aria-pressed={!filters.groups} onClick={() => set({ groups: false })}>
                  {translate('wa.allChats')}
                </button>
                <button type="button" className="btn small" aria-pressed={filters.groups} onClick={() => set({ groups: true })}>
                  {translate('wa.groups')}
                </button>
              </div>
              <label className="wa-check small">
                <input type="checkbox" checked={filters.hidden} onChange={(e) => set({ hidden: e.target.checked })} />
                {translate('wa.showHidden')}
              </label>
            </div>
          </section>
        ) : null}
        {syncing ? (
          <p className="small muted wa-sync" role="status">
            {waPrivacySyncText()}
          </p>
        ) : null}
        {shown.length === 0 && !syncing ? <p className="empty">{translate(connected ? 'wa.noChats' : 'wa.syncing')}</p> : null}
        <div className={`wa-body${open ? ' has-panel' : ''}`}>
          <div className="wa-list">
            {shown.map((c) => (
              <WaChatCard
                key={`${c.accountId}:${c.jid}`}
                c={c}
                active={open !== null && sameChat(open, c)}
                multi={multi}
                onOpen={() => setSelected(c)}
                onPatch={(patch) => void patchChat(c, patch)}
                onChanged={onChanged}
              />
            ))}
          </div>
          {open ? (
            <WaChatPanel
              key={`${open.accountId}:${open.jid}`}
              c={open}
              revision={revision}
              onClose={() => setSelected(null)}
              onPatch={(patch) => void patchChat(open, patch)}
              onChanged={onChanged}
            />
          ) : null}
        </div>
      </div>
      {connecting ? (
        <WaConnectDialog
          existing={list}
          onClose={() => setConnecting(false)}
          onDone={() => {
            setConnecting(false);
            void loadAccounts();
          }}
        />
      ) : null}
    </ScreenPage>
  );
}
