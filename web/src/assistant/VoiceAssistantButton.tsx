import { lazy, Suspense, useEffect, useRef, useState, type PointerEvent } from 'react';
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { isAssistantDirect } from '../frame/kit';
import { MovingMark, usePointedAt } from '../frame/motion';
import { openAssistantChat } from './assistantEntry';
import { assistantReleaseEvent, longPressMs } from './assistantRules';
import { useAwaitsAnswer } from './useAwaitsAnswer';
import './assistant.css';

// The panel is loaded on first use; a press starts loading it, so a long press finds it there.
const loadPanel = () => import('./AssistantPanel');
const AssistantPanel = lazy(() => loadPanel().then((module) => ({ default: module.AssistantPanel })));

export interface VoiceAssistantButtonProps {
  hidden: boolean;
  /** Over a chat: the bubble sits higher and smaller, clear of the composer. */
  inConv: boolean;
}

/** The floating bubble: a tap opens the chat with qx, a long press opens the panel listening. */
export function VoiceAssistantButton({ hidden, inConv }: VoiceAssistantButtonProps) {
  const userId = useClientStore((s) => s.data?.me.id ?? null);
  const [panel, setPanel] = useState<{ listen: boolean } | null>(null);
  const press = useRef<{ timer: ReturnType<typeof setTimeout>; long: boolean } | null>(null);
  const endRef = useRef<() => void>(() => undefined);
  // The mark turns when the bubble shows, while pointed at or pressed, and while qx works on an answer
  // in its chat; otherwise it stands still.
  const chatId = useClientStore((s) => s.data?.conversations.find(isAssistantDirect)?.id ?? '');
  const working = useAwaitsAnswer(chatId, true);
  const pointer = usePointedAt();

  // The panel replaces the bubble during a long press, so the press ends wherever the pointer is let go.
  endRef.current = () => {
    const held = press.current;
    press.current = null;
    window.removeEventListener('pointerup', onWindowUp);
    if (!held) return;
    clearTimeout(held.timer);
    if (held.long) window.dispatchEvent(new Event(assistantReleaseEvent));
    else void openAssistantChat();
  };
  const onWindowUp = useRef(() => endRef.current()).current;
  // A bubble that goes away (the panel took its place, a call rings) is no longer pointed at when it comes back.
  const away = hidden || !!panel;
  useEffect(() => {
    if (away) pointer.onPointerLeave();
  }, [away]);
  useEffect(
    () => () => {
      window.removeEventListener('pointerup', onWindowUp);
      if (press.current) clearTimeout(press.current.timer);
    },
    [onWindowUp],
  );

  if (!userId) return null;
  const cancelPress = () => {
    if (!press.current || press.current.long) return;
    clearTimeout(press.current.timer);
    press.current = null;
    window.removeEventListener('pointerup', onWindowUp);
  };
  const onDown = (event: PointerEvent<HTMLButtonElement>) => {
    if (event.button !== 0 || press.current) return;
    void loadPanel();
    const held = {
      long: false,
      timer: setTimeout(() => {
        held.long = true;
        setPanel({ listen: true });
      }, longPressMs),
    };
    press.current = held;
    window.addEventListener('pointerup', onWindowUp);
  };

  return (
    <>
      {away ? null : (
        <button
          type="button"
          className={`qx-bubble-btn${inConv ? ' in-conv' : ''}`}
          aria-label={translate('ai.open')}
          title={translate('ai.bubbleHint')}
          onPointerDown={onDown}
          onPointerEnter={pointer.onPointerEnter}
          onPointerLeave={() => {
            pointer.onPointerLeave();
            cancelPress();
          }}
          onContextMenu={(event) => event.preventDefault()}
          onClick={(event) => {
            // Keys press the button without a pointer: that counts as a tap.
            if (event.detail === 0) void openAssistantChat();
          }}
        >
          <MovingMark mark="/qx-mark" active={pointer.pointed || working} alt="" draggable={false} />
        </button>
      )}
      {panel ? (
        <Suspense fallback={null}>
          <AssistantPanel key={userId} userId={userId} listenOnOpen={panel.listen} onClose={() => setPanel(null)} />
        </Suspense>
      ) : null}
    </>
  );
}
