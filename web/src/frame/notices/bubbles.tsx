// In-page message bubbles at the top right: at most three, one per conversation.
import './notices.css';
import type { Person } from '../../core/entities';
import { translate } from '../i18n';
import { PersonAvatar } from '../kit';
import { tinyStore, useTinyStore } from '../overlays/tinyStore';
import { navigate } from '../router';

export interface MessageBubble {
  id: number;
  conversationId: string;
  seq: number;
  person: Person | null;
  mentioned: boolean;
  body: string;
  title: string;
  place: string | null;
}

const bubbles = tinyStore<readonly MessageBubble[]>([]);
let nextBubbleId = 1;

export function showMessageBubble(bubble: Omit<MessageBubble, 'id'>): number {
  const shown: MessageBubble = { ...bubble, id: nextBubbleId++ };
  const others = bubbles.get().filter((b) => b.conversationId !== bubble.conversationId);
  bubbles.set([...others.slice(-2), shown]);
  setTimeout(() => dismissMessageBubble(shown.id), bubble.mentioned ? 9000 : 6000);
  return shown.id;
}

export function dismissMessageBubble(id: number): void {
  if (bubbles.get().some((b) => b.id === id)) bubbles.set(bubbles.get().filter((b) => b.id !== id));
}

function open(bubble: MessageBubble): void {
  dismissMessageBubble(bubble.id);
  navigate(`/c/${bubble.conversationId}?m=${bubble.seq}`);
}

export function MessageBubbles() {
  const list = useTinyStore(bubbles);
  if (list.length === 0) return null;
  const close = translate('common.close');
  return (
    <div className="msg-bubbles" role="status" aria-live="polite">
      {list.map((bubble) => (
        <div
          key={bubble.id}
          className={bubble.mentioned ? 'msg-bubble at-me' : 'msg-bubble'}
          role="button"
          tabIndex={0}
          onClick={() => open(bubble)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') open(bubble);
          }}
        >
          <PersonAvatar person={bubble.person} size={36} />
          <div className="msg-bubble-text">
            <div className="msg-bubble-title">{bubble.title}</div>
            {bubble.place ? <div className="msg-bubble-place">{bubble.place}</div> : null}
            <div className="msg-bubble-body">{bubble.body}</div>
          </div>
          <button
            type="button"
            className="msg-bubble-x"
            aria-label={close}
            title={close}
            onClick={(e) => {
              e.stopPropagation();
              dismissMessageBubble(bubble.id);
            }}
          >
            ×
          </button>
        </div>
      ))}
    </div>
  );
}
