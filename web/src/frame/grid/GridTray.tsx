import { useEffect, useState, type DragEvent, type ReactNode } from 'react';
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { translate } from '../i18n';
import { ConversationAvatar, conversationTitle } from '../kit';
import { currentPathname, navigate } from '../router';
import { gridDragKind, isPaneKind, isShareKind, readGridDragData } from './dragData';
import { placeItemInSlot, shareIntoConversation } from './gridItems';
import { useGridDropTarget, useWideScreen } from './hooks';
import { setGridDropTarget, setGridReturnPath } from './paneGridStore';
import { SlotMap } from './SlotMap';
import { trayChats } from './trayChats';
import './pickers.css';

/** A chat of the tray's list ("c:<id>") or a slot ("s:<n>") under the pointer. */
type TrayHover = string | null;

/**
 * Follows every drag in the page: a drag of a grid kind becomes the model's drop target (which also marks
 * the grid's drop candidates), and its end, a drop, Escape, a blur, a hidden page or a move clears it.
 */
function useDragTracking(setHover: (hover: TrayHover) => void): void {
  useEffect(() => {
    let events = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const reset = () => {
      events += 1;
      clearTimeout(timer);
      timer = undefined;
      setGridDropTarget(null);
      setHover(null);
    };
    const onDragStart = (event: globalThis.DragEvent) => {
      reset();
      const kind = gridDragKind(event.dataTransfer?.types ?? []);
      if (!kind) return;
      const mine = events;
      // After the tick, so a page that cancels the drag start in its own handlers raises nothing.
      timer = setTimeout(() => {
        timer = undefined;
        if (events === mine && !event.defaultPrevented) setGridDropTarget(kind);
      }, 0);
    };
    const onDrop = () => {
      const mine = events;
      setTimeout(() => {
        if (events === mine) reset();
      }, 0);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') reset();
    };
    const onVisibility = () => {
      if (document.hidden) reset();
    };
    const listeners: [EventTarget, string, (event: never) => void, boolean][] = [
      [document, 'dragstart', onDragStart, false],
      [document, 'dragend', reset, false],
      // Caught on the way down, before the drop's target may stop it.
      [document, 'drop', onDrop, true],
      [document, 'keydown', onKey, false],
      [document, 'visibilitychange', onVisibility, false],
      [window, 'blur', reset, false],
      [window, 'popstate', reset, false],
      [window, 'tolmur:navigate', reset, false],
    ];
    for (const [target, type, listener, capture] of listeners) target.addEventListener(type, listener as EventListener, capture);
    return () => {
      for (const [target, type, listener, capture] of listeners) target.removeEventListener(type, listener as EventListener, capture);
      reset();
    };
  }, [setHover]);
}

function acceptDrag(event: DragEvent): void {
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
}

/** Reads the dragged item at a drop, taking the drop over from the page. */
function takeDrop(event: DragEvent) {
  event.preventDefault();
  event.stopPropagation();
  const kind = gridDragKind(event.dataTransfer.types);
  return kind ? readGridDragData(event.dataTransfer, kind) : null;
}

function Zone({ number, title, accepts, note, children }: { number: string; title: string; accepts: boolean; note: string; children: ReactNode }) {
  return (
    <div className={accepts ? 'tray-zone' : 'tray-zone is-dim'}>
      <div className="tray-zone-head">
        <span className="tray-num">{number}</span>
        <b>{title}</b>
      </div>
      {accepts ? children : <p className="tray-note small muted">{note}</p>}
    </div>
  );
}

/**
 * Rises from the bottom of the page while something is dragged and no grid is in view: the item can be
 * brought into a chat or into a grid slot from wherever the drag began.
 */
export function GridTray({ gridVisible }: { gridVisible: boolean }) {
  const data = useClientStore((s) => s.data);
  const kind = useGridDropTarget();
  const wide = useWideScreen();
  const [hover, setHover] = useState<TrayHover>(null);
  useDragTracking(setHover);

  if (!data || kind === null || gridVisible || !wide) return null;

  const titleOf = (c: Conversation) => conversationTitle(data, c);
  const dropOnChat = (c: Conversation) => (event: DragEvent) => {
    const item = takeDrop(event);
    setHover(null);
    if (item) void shareIntoConversation(item, c.id, titleOf(c));
  };
  const dropOnSlot = (slot: number, event: DragEvent) => {
    const item = takeDrop(event);
    setHover(null);
    if (!item) return;
    const conversation = item.kind === 'chat' ? data.conversations.find((c) => c.id === item.id) : undefined;
    if (placeItemInSlot(item, slot, conversation ? titleOf(conversation) : '') < 0) return;
    setGridReturnPath(currentPathname());
    setGridDropTarget(null);
    navigate('/cuadricula');
  };
  const overSlot = hover?.startsWith('s:') ? Number(hover.slice(2)) : null;

  return (
    <section className="tray" role="region" aria-label={translate('tray.title')}>
      <button
        type="button"
        className="icon-btn tray-close"
        aria-label={translate('common.close')}
        onClick={() => {
          setGridDropTarget(null);
          setHover(null);
        }}
      >
        ×
      </button>
      <div className="tray-zones">
        <Zone number="1" title={translate('grid.toChat')} accepts={isShareKind(kind)} note={translate(kind === 'section' ? 'tray.noChatSection' : 'tray.noChat')}>
          <div className="tray-chats">
            {trayChats(data).map((c) => (
              <div
                key={c.id}
                className={hover === `c:${c.id}` ? 'tray-chat is-over' : 'tray-chat'}
                data-conversation={c.id}
                onDragOver={(event) => {
                  acceptDrag(event);
                  setHover(`c:${c.id}`);
                }}
                onDragLeave={() => setHover(null)}
                onDrop={dropOnChat(c)}
              >
                <ConversationAvatar c={c} size={22} />
                <span className="ellipsis">{titleOf(c)}</span>
              </div>
            ))}
          </div>
        </Zone>
        <Zone number="2" title={translate('grid.toSlot')} accepts={isPaneKind(kind)} note={translate('tray.noSlot')}>
          <SlotMap
            over={overSlot}
            drop={{
              onOver: (slot, event) => {
                acceptDrag(event);
                setHover(`s:${slot}`);
              },
              onDrop: dropOnSlot,
              onLeave: () => setHover(null),
            }}
          />
        </Zone>
      </div>
    </section>
  );
}
