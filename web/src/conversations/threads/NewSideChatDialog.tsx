// The dialog that opens a private side chat about a message with people the user picks.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { Conversation, Message } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { firstName, isSubmitEnter, orgById, personById, PersonAvatar, sessionGuard } from '../../frame/kit';
import { Modal } from '../../frame/overlays';
import { searchCandidates, sideChatCandidates, sideSuggestions, type SideCandidate } from './sideCandidates';
import './threads.css';

const QUESTION_MAX = 4000;
/** The service opens a side chat with at most this many people; a further pick is ignored. */
const PEOPLE_MAX = 20;
const noBlocks: ReadonlySet<string> = new Set();

export interface NewSideChatDialogProps {
  conv: Conversation;
  message: Message;
  initialUserIds?: string[];
  onClose: () => void;
  onOpened: (id: string) => void;
}

export function NewSideChatDialog({ conv, message, initialUserIds = [], onClose, onOpened }: NewSideChatDialogProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [blocked, setBlocked] = useState<ReadonlySet<string>>(noBlocks);
  const [picked, setPicked] = useState<string[]>(initialUserIds);
  const [query, setQuery] = useState('');
  const [question, setQuestion] = useState('');
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const alive = useRef(true);

  useEffect(() => {
    alive.current = true;
    const sameSession = sessionGuard();
    // Without the list nobody counts as blocked; the service still refuses a blocked person.
    clientStore.loadBlocks().then(
      (ids) => {
        if (!alive.current || !sameSession()) return;
        setBlocked(new Set(ids));
        setPicked((now) => now.filter((id) => !ids.includes(id)));
      },
      () => undefined,
    );
    return () => {
      alive.current = false;
    };
  }, []);

  const candidates = useMemo(() => (data ? sideChatCandidates(data, conv, blocked) : []), [data, conv, blocked]);
  const searching = query.trim() !== '';
  const suggested = useMemo(() => (data && !searching ? sideSuggestions(data, candidates, message) : []), [data, candidates, message, searching]);
  if (!data) return null;
  const suggestedIds = new Set(suggested.map((c) => c.person.id));
  const matched = searchCandidates(data, candidates, query);
  const shown = matched.filter((c) => !suggestedIds.has(c.person.id));
  const groups: [string, SideCandidate[]][] = [
    ['side.inChat', shown.filter((c) => c.group === 'chat')],
    ['side.colleagues', shown.filter((c) => c.group === 'colleague')],
    ['side.why.outsider', shown.filter((c) => c.group === 'outsider')],
  ];
  const author = personById(data, message.authorId);
  const trimmed = question.trim();
  const ready = !running && picked.length > 0 && trimmed.length > 0 && question.length <= QUESTION_MAX;

  const toggle = (c: SideCandidate) => {
    if (c.reason) return;
    setPicked((now) => (now.includes(c.person.id) ? now.filter((id) => id !== c.person.id) : now.length >= PEOPLE_MAX ? now : [...now, c.person.id]));
  };

  const send = async () => {
    if (!ready) return;
    setRunning(true);
    setError(null);
    const sameSession = sessionGuard();
    try {
      const side = await clientStore.openSide(conv.id, { messageId: message.id, userIds: picked, question: trimmed });
      if (!sameSession()) return;
      onClose();
      onOpened(side.id);
    } catch (failure) {
      if (!alive.current || !sameSession()) return;
      setError(errorText(failure));
      setRunning(false);
    }
  };

  // Enter sends only when the one person and the question are there; otherwise it starts a new line.
  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (!isSubmitEnter(event) || event.shiftKey || picked.length !== 1 || !trimmed) return;
    event.preventDefault();
    void send();
  };

  const row = (c: SideCandidate) => {
    const p = c.person;
    const on = picked.includes(p.id);
    const org = orgById(data, p.orgId)?.name;
    return (
      <label key={p.id} className={`side-person${c.reason ? ' is-off' : ''}${on ? ' on' : ''}`} data-person={p.id}>
        <input type="checkbox" checked={on} disabled={!!c.reason} onChange={() => toggle(c)} />
        <PersonAvatar person={p} size={28} />
        <span className="side-person-text">
          <b>{p.name}</b>
          <span className="small muted">{c.reason ? translate(c.reason) : [p.title, org].filter(Boolean).join(' · ')}</span>
        </span>
      </label>
    );
  };

  return (
    <Modal title={translate('side.title')} onClose={onClose}>
      <p className="hint">{translate('side.body')}</p>
      <div className="side-anchor-bubble">
        <PersonAvatar person={author} size={24} />
        <div>
          <b className="small">{author?.name ?? translate('chat.formerParticipant')}</b>
          <p className="side-anchor-body">{message.body}</p>
        </div>
      </div>
      {suggested.length > 0 ? (
        <div className="side-suggestions" aria-label={translate('side.suggestions')}>
          <span className="small muted">{translate('side.suggestions')}</span>
          {suggested.map((c) => {
            const on = picked.includes(c.person.id);
            return (
              <button key={c.person.id} type="button" className={on ? 'chip on' : 'chip'} aria-pressed={on} onClick={() => toggle(c)}>
                {on ? '✓ ' : ''}
                {firstName(c.person.name)}
              </button>
            );
          })}
        </div>
      ) : null}
      <input className="input side-search" type="search" placeholder={translate('side.search')} aria-label={translate('side.search')} value={query} onChange={(event) => setQuery(event.target.value)} />
      <div className="side-people">
        {groups.map(([title, list]) =>
          list.length > 0 ? (
            <section key={title} className="side-group">
              <h4 className="small muted">{translate(title)}</h4>
              {list.map(row)}
            </section>
          ) : null,
        )}
        {matched.length === 0 ? <p className="muted small">{translate('chat.nobody')}</p> : null}
      </div>
      <label className="field">
        <span>{translate('side.question')}</span>
        <textarea className="input side-question" rows={3} placeholder={translate('side.questionPh')} value={question} onChange={(event) => setQuestion(event.target.value)} onKeyDown={onKey} />
      </label>
      <p className="hint small">{translate('side.private')}</p>
      {error ? <p className="error">{error}</p> : null}
      <div className="modal-actions">
        <span className="grow small muted side-count">{picked.length === 1 ? translate('side.selectedOne') : translate('side.selected', { n: picked.length })}</span>
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.cancel')}
        </button>
        <button type="button" className="btn primary" disabled={!ready} onClick={() => void send()}>
          {translate('side.create')}
        </button>
      </div>
    </Modal>
  );
}
