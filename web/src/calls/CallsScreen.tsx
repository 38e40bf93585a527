// The calls screen: the calls live now, my call history page by page, and a call with any chat.
import { useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import type { Call, Conversation } from '../core/entities';
import type { CallHistoryItem } from '../core/store/callRequests';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { firstName, ConversationAvatar, PersonAvatar, conversationTitle, personById, sessionGuard } from '../frame/kit';
import { openOverlay } from '../frame/overlays';
import { navigate } from '../frame/router';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { AddToCallDialog } from './callDialogs';
import { historyRowView, kindIcon } from './callHistoryRules';
import { showErrorToast, useCurrentCall, withEngine } from './callHooks';
import { openCallSummary } from './CallSummaryDialog';
import { PickChatDialog } from './PickChatDialog';
import './callPages.css';

const LIVE_AVATARS = 4;

function pickAndCall(kind: 'audio' | 'video'): void {
  openOverlay((close) => (
    <PickChatDialog
      title={translate('calls.pick')}
      onClose={close}
      onPick={(conversation: Conversation) => {
        close();
        void withEngine((engine) => engine.startCall(conversation.id, kind));
      }}
    />
  ));
}

/** A row that opens something on a click, or on Enter while it has the focus. */
function rowAction(run: () => void) {
  return {
    role: 'button',
    tabIndex: 0,
    onClick: run,
    onKeyDown: (event: KeyboardEvent<HTMLElement>) => {
      if (event.key === 'Enter' && event.target === event.currentTarget) run();
    },
  };
}


/** A key that changes when a call starts, ends or gets a transcript. */
function callsKey(calls: Record<string, Call | null>): string {
  return Object.entries(calls)
    .map(([conversationId, c]) => (c ? `${c.id}:${c.hasTranscript ? 1 : 0}` : `${conversationId}:-`))
    .sort()
    .join(',');
}

export function LiveCallsSection() {
  const data = useClientStore((s) => s.data);
  const calls = useClientStore((s) => s.calls);
  const live = useCurrentCall();
  const [items, setItems] = useState<{ call: Call; title?: string }[]>([]);
  const idsKey = useMemo(
    () =>
      Object.values(calls)
        .filter((c): c is Call => c !== null)
        .map((c) => c.id)
        .sort()
        .join(','),
    [calls],
  );
  useEffect(() => {
    let alive = true;
    clientStore.loadActiveCalls().then(
      (loaded) => alive && setItems(loaded as { call: Call; title?: string }[]),
      () => undefined,
    );
    return () => {
      alive = false;
    };
  }, [idsKey]);
  if (!data) return null;
  const shown = items
    .map((item) => {
      const stored = calls[item.call.conversationId];
      return { ...item, call: stored && stored.id === item.call.id ? stored : item.call, dropped: stored === null };
    })
    .filter((item) => !item.dropped && !item.call.endedAt);
  if (shown.length === 0) return null;
  return (
    <section className="calls-live">
      <h2 className="section-title">{translate('calls.liveNow')}</h2>
      <ul className="list">
        {shown.map(({ call, title }) => {
          const conversation = data.conversations.find((c) => c.id === call.conversationId);
          const active = call.activeUserIds ?? [];
          const name = (id: string) => personById(data, id)?.name ?? call.names?.[id] ?? '';
          const inThisCall = live?.call.id === call.id && live.phase !== 'ended';
          return (
            <li key={call.id} className="card calls-row" {...rowAction(() => navigate(`/c/${call.conversationId}`))}>
              <span className="calls-stack">
                {active.slice(0, LIVE_AVATARS).map((id) => (
                  <PersonAvatar key={id} person={personById(data, id)} size={26} />
                ))}
              </span>
              <span className="grow">
                <strong>{(conversation ? conversationTitle(data, conversation) : '') || title || translate('call.title')}</strong>
                <span className="muted">
                  {' '}
                  {kindIcon(call)} {active.map((id) => firstName(name(id))).filter(Boolean).join(', ')}
                </span>
              </span>
              <span className="calls-actions" onClick={(event) => event.stopPropagation()}>
                <button type="button" className="btn small" onClick={() => openOverlay((close) => <AddToCallDialog call={call} onClose={close} />)}>
                  {translate('call.addShort')}
                </button>
                {inThisCall ? null : (
                  <button type="button" className="btn small primary" onClick={() => void withEngine((engine) => engine.joinCall(call.id, false))}>
                    {translate('call.join')}
                  </button>
                )}
              </span>
            </li>
          );
        })}
      </ul>
    </section>
  );
}

export function CallHistoryRow({ item }: { item: CallHistoryItem }) {
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const { call } = item;
  const view = historyRowView(data, item);
  const conversation = data.conversations.find((c) => c.id === call.conversationId);
  const open = () => (view.opensSummary ? openCallSummary(call.id) : navigate(`/c/${call.conversationId}`));
  return (
    <li className={view.missedMine ? 'card calls-row is-missed' : 'card calls-row'} {...rowAction(open)}>
      <span className="calls-avatar">
        {view.otherId ? <PersonAvatar person={personById(data, view.otherId)} size={34} /> : conversation ? <ConversationAvatar c={conversation} size={34} fallback="#" /> : '☏'}
      </span>
      <span className="grow calls-body">
        <span className="calls-title">
          <strong>{view.title}</strong>
          <span className="tag">{translate(view.group ? 'calls.group' : 'calls.direct')}</span>
          {view.live ? <span className="tag is-live">{translate('calls.live')}</span> : null}
          {view.missedMine ? <span className="tag is-missed">{translate('calls.missedMine')}</span> : null}
        </span>
        <span className="muted calls-line">{view.line.join(' · ')}</span>
        {item.hasSummary || call.hasTranscript ? (
          <span className="calls-chips">
            {item.hasSummary ? <span className="chip">{'✦ '}{translate('call.summary')}</span> : null}
            {call.hasTranscript ? <span className="chip">{'📝 '}{translate('calls.shareTranscript')}</span> : null}
          </span>
        ) : null}
      </span>
      <span className="calls-actions" onClick={(event) => event.stopPropagation()}>
        {view.live ? (
          <button type="button" className="btn small primary" onClick={() => void withEngine((engine) => engine.joinCall(call.id, false))}>
            {translate('call.join')}
          </button>
        ) : (
          <button
            type="button"
            className="icon-btn"
            title={translate('calls.callBack')}
            aria-label={translate('calls.callBack')}
            onClick={() => void withEngine((engine) => engine.startCall(call.conversationId, call.kind))}
          >
            {kindIcon(call)}
          </button>
        )}
      </span>
    </li>
  );
}

interface HistoryState {
  items: CallHistoryItem[];
  hasMore: boolean;
  error: string | null;
  loaded: boolean;
}

/** The history page of the screen: the first page again whenever calls or missed calls change. */
function useCallHistory(enabled: boolean) {
  const calls = useClientStore((s) => s.calls);
  const missed = useClientStore((s) => s.data?.missedCalls ?? 0);
  const key = useMemo(() => callsKey(calls), [calls]);
  const [history, setHistory] = useState<HistoryState>({ items: [], hasMore: false, error: null, loaded: false });
  const [loadingMore, setLoadingMore] = useState(false);
  useEffect(() => {
    if (!enabled) return;
    const sameSession = sessionGuard();
    const current = () => sameSession();
    clientStore.callHistory().then(
      (page) => current() && setHistory({ items: page.calls, hasMore: page.hasMore, error: null, loaded: true }),
      (failure: unknown) => current() && setHistory((old) => ({ ...old, error: errorText(failure), loaded: true })),
    );
    return sameSession.end;
  }, [enabled, key, missed]);
  const more = () => {
    const last = history.items[history.items.length - 1];
    if (!last || loadingMore) return;
    setLoadingMore(true);
    const sameSession = sessionGuard();
    clientStore
      .callHistory(last.call.startedAt)
      .then(
        (page) => {
          if (!sameSession()) return;
          setHistory((old) => ({ ...old, items: [...old.items, ...page.calls.filter((i) => !old.items.some((o) => o.call.id === i.call.id))], hasMore: page.hasMore }));
        },
        showErrorToast,
      )
      .finally(() => setLoadingMore(false));
  };
  return { history, more, loadingMore };
}

/** The page of the calls live now and my call history. */
export function CallsScreen() {
  const enabled = useClientStore((s) => s.data?.features?.calls === true);
  const missed = useClientStore((s) => s.data?.missedCalls ?? 0);
  useEffect(() => {
    if (enabled && missed > 0) void clientStore.markCallsSeen();
  }, [enabled, missed]);
  const { history, more, loadingMore } = useCallHistory(enabled);
  if (!enabled) {
    return (
      <ScreenPage title={translate('calls.title')}>
        <p className="muted">{translate('err.calls_disabled')}</p>
      </ScreenPage>
    );
  }
  const actions = (
    <>
      <button type="button" className="icon-btn" title={translate('call.video')} aria-label={translate('call.video')} onClick={() => pickAndCall('video')}>
        🎥
      </button>
      <button type="button" className="btn small" onClick={() => pickAndCall('audio')}>
        {'📞 '}
        {translate('calls.new')}
      </button>
    </>
  );
  return (
    <ScreenPage title={translate('calls.title')} actions={actions}>
      <LiveCallsSection />
      {history.error ? <p className="muted calls-error">{history.error}</p> : null}
      {history.loaded && !history.error && history.items.length === 0 ? <p className="empty">{translate('calls.empty')}</p> : null}
      <ul className="list calls-history">
        {history.items.map((item) => (
          <CallHistoryRow key={item.call.id} item={item} />
        ))}
      </ul>
      {history.hasMore ? (
        <button type="button" className="btn ghost calls-more" disabled={loadingMore} onClick={more}>
          {translate('calls.more')}
        </button>
      ) : null}
    </ScreenPage>
  );
}
