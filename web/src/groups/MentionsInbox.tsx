// The sidebar's mentions list: where others named me, unanswered first by default, with an inline
// reply that moves on to the next entry.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { Bootstrap } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { attachmentSummaryText, errorText, translate } from '../frame/i18n';
import { formatListTime, PersonAvatar, personById, sessionGuard, readKey, writeKey } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { inboxState, mentionPieces, mentionPlace, nextToAnswer, readMentionItems, type MentionItem } from './mentionInbox';
import './mentionsInbox.css';

const PENDING_KEY = 'brondix:mentions:pending';
const DEBOUNCE_MS = 250;
const PAGE = 50;

function storedPending(): boolean {
  return readKey(PENDING_KEY) !== '0';
}

function storePending(on: boolean): void {
  writeKey(PENDING_KEY, on ? '1' : '0');
}

function useDebounced(value: string): string {
  const [shown, setShown] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setShown(value), DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [value]);
  return shown;
}

const placeOf = (data: Bootstrap, conversationId: string) => {
  const c = data.conversations.find((x) => x.id === conversationId);
  return c ? mentionPlace(data, c) : null;
};

export function MentionsInbox() {
  const data = useClientStore((s) => s.data);
  const unreadSum = useClientStore((s) => (s.data?.conversations ?? []).reduce((n, c) => n + (c.unreadMentions ?? 0), 0));
  const [typed, setTyped] = useState('');
  const search = useDebounced(typed).trim();
  const [pending, setPending] = useState(storedPending);
  const [items, setItems] = useState<MentionItem[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [hasMore, setHasMore] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [answered, setAnswered] = useState<ReadonlySet<string>>(new Set());
  const [read, setRead] = useState<ReadonlySet<string>>(new Set());
  const [replying, setReplying] = useState<string | null>(null);
  const [draft, setDraft] = useState('');
  const request = useRef(0);

  useEffect(() => {
    setAnswered(new Set());
    setRead(new Set());
  }, [search, pending]);

  useEffect(() => {
    const number = ++request.current;
    const sameSession = sessionGuard();
    clientStore.listMentions(undefined, PAGE, { q: search, pending }).then(
      (answer) => {
        if (number !== request.current || !sameSession()) return;
        setItems(readMentionItems(answer.mentions));
        setHasMore(answer.hasMore === true);
        setError(null);
        setLoaded(true);
      },
      (failure: unknown) => {
        if (number !== request.current || !sameSession()) return;
        setError(errorText(failure));
      },
    );
  }, [search, pending, unreadSum]);

  const loadMore = () => {
    const number = request.current;
    const sameSession = sessionGuard();
    const last = items[items.length - 1];
    if (!last) return;
    clientStore.listMentions(last.createdAt, PAGE, { q: search, pending }).then(
      (answer) => {
        if (number !== request.current || !sameSession()) return;
        setItems((now) => [...now, ...readMentionItems(answer.mentions)]);
        setHasMore(answer.hasMore === true);
      },
      (failure: unknown) => number === request.current && sameSession() && setError(errorText(failure)),
    );
  };

  const canPost = useMemo(() => {
    const posting = new Set((data?.conversations ?? []).filter((c) => c.canPost !== false).map((c) => c.id));
    return (id: string) => posting.has(id);
  }, [data?.conversations]);

  if (!data) return null;

  const markRead = (item: MentionItem) => {
    clientStore.markRead(item.conversationId, item.message.seq);
    setRead((now) => new Set([...now, item.message.id]));
  };

  const send = (item: MentionItem, index: number) => {
    const text = draft.trim();
    if (!text) return;
    const place = placeOf(data, item.conversationId);
    void clientStore.send(item.conversationId, text, item.message.id, null, { topicId: item.message.topicId ?? undefined });
    clientStore.markRead(item.conversationId, item.message.seq);
    const done = new Set([...answered, item.message.id]);
    setAnswered(done);
    setRead((now) => new Set([...now, item.message.id]));
    setDraft('');
    setReplying(nextToAnswer(items, index, done, canPost)?.message.id ?? null);
    showToast(translate('mention.sent', { place: place?.title ?? '' }));
  };

  const onReplyKey = (event: KeyboardEvent<HTMLTextAreaElement>, item: MentionItem, index: number) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      send(item, index);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      setReplying(null);
    }
  };

  const state = inboxState({ error, loaded, count: items.length, search, pending });
  const open = (item: MentionItem) => navigate(`/c/${item.conversationId}?m=${item.message.seq}`);

  return (
    <div className="mentions-inbox">
      <div className="mentions-head">
        <input
          type="search"
          value={typed}
          placeholder={translate('mention.search')}
          aria-label={translate('mention.search')}
          onChange={(event) => setTyped(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Escape' && typed) {
              event.preventDefault();
              event.stopPropagation();
              setTyped('');
            }
          }}
        />
        <div className="mentions-switch" role="group">
          {([true, false] as const).map((on) => (
            <button
              key={String(on)}
              type="button"
              aria-pressed={pending === on}
              className={pending === on ? 'is-on' : ''}
              onClick={() => {
                setPending(on);
                storePending(on);
              }}
            >
              {translate(on ? 'mention.fPending' : 'mention.fAll')}
            </button>
          ))}
        </div>
      </div>
      {error && loaded ? <p className="error small mentions-error">{error}</p> : null}
      {state ? <p className={`mentions-state small ${'error' in state ? 'error' : 'muted'}`}>{'error' in state ? state.error : translate(state.key)}</p> : null}
      <ul className="mentions-list">
        {items.map((item, index) => {
          const place = placeOf(data, item.conversationId);
          const author = item.message.authorId ? personById(data, item.message.authorId) : null;
          const isAnswered = item.answered || answered.has(item.message.id);
          const isRead = item.read || read.has(item.message.id);
          const attachments = item.message.attachments.length ? attachmentSummaryText({ count: item.message.attachments.length }) : '';
          const classes = ['mention-entry', isRead ? '' : 'is-unread', isAnswered ? 'is-answered' : '', replying === item.message.id ? 'is-open' : ''].filter(Boolean).join(' ');
          return (
            <li key={item.message.id} className={classes} data-mention={item.message.id}>
              <div className="mention-place small muted">
                <span aria-hidden="true">{place?.glyph ?? '#'}</span> <span>{place ? `${translate(place.kind)} · ${place.title}` : ''}</span>
                <time className="grow" dateTime={item.createdAt}>{formatListTime(item.createdAt)}</time>
              </div>
              <button type="button" className="mention-body" onClick={() => open(item)}>
                <PersonAvatar person={author} size={22} /> <b>{author?.name ?? translate('chat.formerParticipant')}</b>
                {item.all ? ` · ${translate('mention.allLabel')}` : ''}
                {': '}
                {attachments ? `${attachments} · ` : ''}
                {mentionPieces(item.message.body, item.message.mentions, data.me.id).map((p, k) =>
                  p.mention ? <b key={k} className={p.mine ? 'is-me' : undefined}>{p.text}</b> : <span key={k}>{p.text}</span>,
                )}
              </button>
              <div className="mention-actions small">
                {isAnswered ? <span className="mention-answered">{'✓ '}{translate('mention.answered')}</span> : null}
                {!isAnswered && !isRead ? (
                  <button type="button" className="link-btn mention-read" title={translate('mention.markRead')} onClick={() => markRead(item)}>
                    {'✓ '}
                    {translate('mention.readShort')}
                  </button>
                ) : null}
                {canPost(item.conversationId) ? (
                  <button type="button" className="link-btn mention-reply" onClick={() => { setReplying(item.message.id); setDraft(''); }}>
                    {'↩ '}
                    {translate('mention.reply')}
                  </button>
                ) : (
                  <span className="muted">{translate('mention.cantPost')}</span>
                )}
                <button type="button" className="link-btn mention-open" title={translate('mention.open')} onClick={() => open(item)}>
                  {translate('mention.openShort')} ›
                </button>
              </div>
              {replying === item.message.id ? (
                <div className="mention-reply-box">
                  <textarea
                    autoFocus
                    rows={2}
                    value={draft}
                    placeholder={translate('mention.replyHere', { place: place?.title ?? '' })}
                    aria-label={translate('mention.replyHere', { place: place?.title ?? '' })}
                    onChange={(event) => setDraft(event.target.value)}
                    onKeyDown={(event) => onReplyKey(event, item, index)}
                  />
                  <div className="row small">
                    <span className="muted grow">{translate('mention.enterHint')}</span>
                    <button type="button" className="btn small ghost" onClick={() => setReplying(null)}>{translate('mention.cancel')}</button>
                    <button type="button" className="btn small primary" disabled={!draft.trim()} onClick={() => send(item, index)}>{translate('mention.send')}</button>
                  </div>
                </div>
              ) : null}
            </li>
          );
        })}
      </ul>
      {hasMore && items.length > 0 ? (
        <button type="button" className="link-btn mentions-more" onClick={loadMore}>
          {translate('mention.loadMore')}
        </button>
      ) : null}
    </div>
  );
}
