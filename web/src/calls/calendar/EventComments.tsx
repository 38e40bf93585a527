// The comment thread of an event, loaded again whenever its comment count moves.
import { useEffect, useState } from 'react';
import type { CalendarEvent, EventComment } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { firstNameOf } from './eventPeople';

export interface EventCommentsProps {
  ev: CalendarEvent;
  canPost: boolean;
  autoFocus?: boolean;
}

export function EventComments({ ev, canPost, autoFocus = false }: EventCommentsProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [comments, setComments] = useState<EventComment[] | null>(null);
  const [text, setText] = useState('');
  const [sending, setSending] = useState(false);
  const count = ev.commentCount ?? 0;
  const fallback = ev.lastComments;
  useEffect(() => {
    let current = true;
    clientStore.eventComments(ev.id).then(
      (list) => current && setComments(list as EventComment[]),
      () => current && setComments(fallback ?? []),
    );
    return () => {
      current = false;
    };
    // The thread is read again when the count moves, not on every new copy of the event.
  }, [ev.id, count]);
  if (!data) return null;

  const send = async () => {
    const body = text.trim();
    if (!body || sending) return;
    setSending(true);
    try {
      const { comment } = await clientStore.commentEvent(ev.id, body);
      setText('');
      setComments((list) => {
        const added = comment as EventComment;
        const held = list ?? [];
        return held.some((c) => c.id === added.id) ? held : [...held, added];
      });
    } catch (err) {
      showToast(errorText(err));
    } finally {
      setSending(false);
    }
  };

  return (
    <section className="event-comments">
      <h4>{comments && comments.length > 0 ? `${translate('comments.title')} · ${comments.length}` : translate('comments.title')}</h4>
      {comments === null ? (
        <p className="muted">{translate('common.loading')}</p>
      ) : comments.length === 0 ? (
        <p className="muted">{translate('comments.empty')}</p>
      ) : (
        <ul className="event-comment-list">
          {comments.map((c) => (
            <li key={c.id}>
              <b>{c.authorId === data.me.id ? translate('common.youShort') : firstNameOf(data, c.authorId)}</b> {c.body}
            </li>
          ))}
        </ul>
      )}
      {canPost ? (
        <div className="row">
          <input
            className="input grow"
            value={text}
            autoFocus={autoFocus}
            placeholder={translate('comments.placeholder')}
            aria-label={translate('comments.placeholder')}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
                event.preventDefault();
                void send();
              }
            }}
          />
          <button type="button" className="btn small" disabled={!text.trim() || sending} onClick={() => void send()}>
            {translate('comments.send')}
          </button>
        </div>
      ) : null}
    </section>
  );
}
