// The call window: a dock in the corner that can be dragged, minimized, made full screen, opened
// beside the call's chat, or floated above other windows.
import { lazy, Suspense, useCallback, useEffect, useLayoutEffect, useRef, useState, type ComponentType, type PointerEvent as ReactPointerEvent } from 'react';
import { createPortal } from 'react-dom';
import { useClientStore } from '../core/store/clientStore';
import { formatMinutesSeconds, translate } from '../frame/i18n';
import { personById } from '../frame/kit/lookups';
import { conversationTitle } from '../frame/kit/titles';
import { setPaperHost } from '../frame/overlays';
import { navigate } from '../frame/router';
import { useCurrentCall } from './callHooks';
import { CallPanel } from './CallPanel';
import { callParticipantIds, clampDockPos, dockPosApplies, elapsedSeconds, movedEnough, participantName, readDockPos, type Point } from './callScreenRules';
import { useCallPip } from './useCallPip';
import { embeddedConversation, type EmbeddedConversationProps } from '../frame/extensions';
import { readKey, writeKey, writeStored } from '../frame/kit';

export const DOCK_POS_KEY = 'tolmur:call-dock-pos';

const ConversationScreen = lazy(async (): Promise<{ default: ComponentType<EmbeddedConversationProps> }> => {
  const load = embeddedConversation.get();
  return { default: load ? await load() : () => null };
});

function savedPos(): Point | null {
  return readDockPos(readKey(DOCK_POS_KEY));
}

const windowSize = () => ({ width: window.innerWidth, height: window.innerHeight });

/** The root gets this class while the desktop shell shows the call in its small window. */
function useRootClass(name: string): boolean {
  const [has, setHas] = useState(() => document.documentElement.classList.contains(name));
  useEffect(() => {
    const read = () => setHas(document.documentElement.classList.contains(name));
    const observer = new MutationObserver(read);
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
    // The class may have changed between the first render and this effect, before anyone watched.
    read();
    return () => observer.disconnect();
  }, [name]);
  return has;
}

export function CallWindow() {
  const v = useCurrentCall();
  const data = useClientStore((s) => s.data);
  const [dock, setDock] = useState<HTMLDivElement | null>(null);
  const [minimized, setMinimized] = useState(false);
  const [full, setFull] = useState(false);
  const [chatOpen, setChatOpen] = useState(false);
  const [pos, setPos] = useState<Point | null>(savedPos);
  const [width, setWidth] = useState(() => window.innerWidth);
  const [now, setNow] = useState(() => Date.now());
  const drag = useRef<{ x: number; y: number; from: Point; moved: boolean; id: number } | null>(null);
  const endedDrag = useRef(false);
  const rootMini = useRootClass('call-mini');
  const callId = v?.call.id ?? null;

  const meId = data?.me.id ?? '';
  const nameOf = useCallback(
    (id: string) => (v ? participantName(v.call, id, meId, (pid) => (data ? personById(data, pid) : null), translate('call.you')) : ''),
    [v, meId, data],
  );
  const pip = useCallPip(v, dock, nameOf);
  const mini = pip.mini || rootMini;

  // Minimized, full screen and the chat belong to one call.
  useEffect(() => {
    setMinimized(false);
    setFull(false);
    setChatOpen(false);
  }, [callId]);

  useEffect(() => {
    if (!callId) return;
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [callId]);

  const reclamp = useCallback(() => {
    setWidth(window.innerWidth);
    setPos((old) => {
      if (!old || !dock) return old;
      const next = clampDockPos(old, windowSize(), { width: dock.offsetWidth, height: dock.offsetHeight });
      return next.x === old.x && next.y === old.y ? old : next;
    });
  }, [dock]);

  useLayoutEffect(() => {
    if (!dock) return;
    reclamp();
    window.addEventListener('resize', reclamp);
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(reclamp);
    observer?.observe(dock);
    return () => {
      window.removeEventListener('resize', reclamp);
      observer?.disconnect();
    };
  }, [dock, reclamp]);

  // Full screen: dialogs, menus and toasts appear inside the dock, and Escape leaves it.
  useEffect(() => {
    if (!full || !dock) return;
    setPaperHost(dock);
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      const from = event.target instanceof Element ? event.target : null;
      if (from?.closest('.call-chat, .modal, .ctx-menu')) return;
      setFull(false);
    };
    const onFullChange = () => {
      if (!document.fullscreenElement) setFull(false);
    };
    window.addEventListener('keydown', onKey);
    document.addEventListener('fullscreenchange', onFullChange);
    return () => {
      setPaperHost(null);
      window.removeEventListener('keydown', onKey);
      document.removeEventListener('fullscreenchange', onFullChange);
      if (document.fullscreenElement === dock) void document.exitFullscreen().catch(() => undefined);
    };
  }, [full, dock]);

  if (!v || !data) return null;

  const conversation = data.conversations.find((c) => c.id === v.call.conversationId);
  const others = callParticipantIds(v.call).filter((id) => id !== meId).map(nameOf).filter(Boolean);
  const title = (conversation && conversation.name && conversationTitle(data, conversation)) || others.join(', ') || translate('call.title');
  const chatOffered = !v.guest && !v.call.roomId && !!conversation;
  const showChat = chatOffered && chatOpen && !minimized && !mini && !pip.pipWindow;
  const compact = minimized && !full && !mini;

  const enterFull = () => {
    setMinimized(false);
    setFull(true);
    if (document.fullscreenEnabled && dock) void dock.requestFullscreen().catch(() => undefined);
  };

  const onHeadDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (full || event.button !== 0) return;
    const target = event.target as Element;
    if (target.closest('button, a, input, select') && !target.closest('.call-title')) return;
    const box = dock?.getBoundingClientRect();
    if (!box) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    drag.current = { x: event.clientX, y: event.clientY, from: { x: box.left, y: box.top }, moved: false, id: event.pointerId };
  };
  const onHeadMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    if (!d || d.id !== event.pointerId || !dock) return;
    const dx = event.clientX - d.x;
    const dy = event.clientY - d.y;
    if (!d.moved && !movedEnough(dx, dy)) return;
    d.moved = true;
    setPos(clampDockPos({ x: d.from.x + dx, y: d.from.y + dy }, windowSize(), { width: dock.offsetWidth, height: dock.offsetHeight }));
  };
  const onHeadUp = (event: ReactPointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    if (!d || d.id !== event.pointerId) return;
    drag.current = null;
    endedDrag.current = d.moved;
    if (!d.moved || !dock) return;
    const box = dock.getBoundingClientRect();
    writeStored(DOCK_POS_KEY, { x: Math.round(box.left), y: Math.round(box.top) });
  };
  const onHeadDoubleClick = () => {
    if (full) return;
    writeKey(DOCK_POS_KEY, null);
    setPos(null);
  };
  const onTitle = () => {
    if (endedDrag.current) {
      endedDrag.current = false;
      return;
    }
    setFull(false);
    if (conversation) navigate(`/c/${conversation.id}`);
  };

  const placed = pos && dockPosApplies(full, width) && !mini ? { left: pos.x, top: pos.y, right: 'auto', bottom: 'auto' } : undefined;
  const classes = ['call-dock', full ? 'is-full' : '', compact ? 'is-minimized' : '', mini ? 'is-mini' : '', showChat ? 'with-chat' : ''].filter(Boolean).join(' ');
  const chat = chatOffered
    ? {
        open: chatOpen,
        toggle: () => {
          setChatOpen((open) => !open);
          setMinimized(false);
        },
      }
    : null;

  return (
    <div ref={setDock} className={classes} style={placed} role="region" aria-label={translate('call.title')} data-call-id={v.call.id}>
      <div
        className="call-head"
        title={full ? undefined : translate('call.dragHint')}
        onPointerDown={onHeadDown}
        onPointerMove={onHeadMove}
        onPointerUp={onHeadUp}
        onPointerCancel={onHeadUp}
        onDoubleClick={onHeadDoubleClick}
      >
        <span className={`call-dot${v.phase === 'live' ? ' is-live' : ''}`} />
        <button type="button" className="link-btn call-title ellipsis" onClick={onTitle}>
          {title}
        </button>
        <span className="call-elapsed muted">{v.phase === 'connecting' ? translate('call.connecting') : formatMinutesSeconds(elapsedSeconds(v.call.startedAt, now) * 1000)}</span>
        <span className="grow" />
        {pip.kind && !mini ? (
          <button type="button" className="icon-btn" aria-pressed={pip.open} title={translate('call.pip')} aria-label={translate('call.pip')} onClick={pip.toggle}>
            ⧉
          </button>
        ) : null}
        {mini ? null : (
          <button type="button" className="icon-btn" title={translate(full ? 'call.exitFull' : 'call.fullscreen')} aria-label={translate(full ? 'call.exitFull' : 'call.fullscreen')} onClick={() => (full ? setFull(false) : enterFull())}>
            {full ? '⤡' : '⛶'}
          </button>
        )}
        {full || mini ? null : (
          <button type="button" className="icon-btn" title={translate(minimized ? 'call.expand' : 'call.minimize')} aria-label={translate(minimized ? 'call.expand' : 'call.minimize')} onClick={() => setMinimized((m) => !m)}>
            {minimized ? '▢' : '–'}
          </button>
        )}
      </div>
      {pip.pipWindow ? (
        <>
          <p className="call-status">
            {'⧉ '}
            {translate('call.inPip')}{' '}
            <button type="button" className="btn small" onClick={pip.close}>
              {translate('call.pipBack')}
            </button>
          </p>
          {createPortal(<CallPanel v={v} compact={false} nameOf={nameOf} pip chat={null} />, pip.pipWindow.document.body)}
        </>
      ) : (
        <div className="call-body">
          <CallPanel v={v} compact={compact} nameOf={nameOf} pip={mini} chat={mini ? null : chat} />
          {showChat && conversation ? (
            <div className="call-chat">
              <Suspense fallback={<p className="muted">{translate('common.loading')}</p>}>
                <ConversationScreen key={conversation.id} id={conversation.id} embedded={{ onClose: () => setChatOpen(false) }} />
              </Suspense>
            </div>
          ) : null}
        </div>
      )}
    </div>
  );
}
