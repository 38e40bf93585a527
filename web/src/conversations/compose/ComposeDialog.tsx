import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Bootstrap, Conversation, Person } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { conversationCounterpart, conversationTitle, firstName, isSubmitEnter, meAsPerson, OrgMark, PersonAvatar, personById } from '../../frame/kit';
import { Modal, showToast } from '../../frame/overlays';
import { goToConversation, openDirectWith } from '../../frame/quick/openDirect';
import {
  chatNameAccepted,
  clampRow,
  composeKeyAction,
  composeLists,
  composeRows,
  createLabel,
  createPlan,
  firstPeople,
  involvedOrganizations,
  personDetailLine,
  type ComposeRow,
} from './composeLists';
import { ChatAvatar } from '../head/ChatAvatar';
import { SpaceGroupForm } from './SpaceGroupForm';
import './compose.css';

const NAME_MAX = 120;
// People rows drawn at first and added per scroll to the end: a directory of thousands is not drawn at once.
const PEOPLE_PAGE = 40;

/** The new chat dialog: open a chat or group, write to one person, or start a chat of several. */
export function ComposeDialog({ onClose }: { onClose: () => void }) {
  const [mode, setMode] = useState<'people' | 'space'>('people');
  if (mode === 'space') {
    return (
      <Modal title={translate('chat.mode.space')} onClose={onClose}>
        <button type="button" className="btn small ghost compose-back" onClick={() => setMode('people')}>
          {'‹ '}
          {translate('dms.new')}
        </button>
        <SpaceGroupForm onClose={onClose} />
      </Modal>
    );
  }
  return (
    <Modal title={translate('dms.new')} onClose={onClose}>
      <PeoplePicker onClose={onClose} onSpace={() => setMode('space')} />
    </Modal>
  );
}

const rowKey = (row: ComposeRow) => (row.kind === 'person' ? `p:${row.p.id}` : `c:${row.c.id}`);

function failed(setError: (text: string) => void, err: unknown) {
  const text = errorText(err);
  setError(text);
  showToast(text);
}

function PeoplePicker({ onClose, onSpace }: { onClose: () => void; onSpace: () => void }) {
  const d = useClientStore((s) => s.data);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState<string[]>([]);
  const [name, setName] = useState('');
  const [active, setActive] = useState(0);
  const [peopleShown, setPeopleShown] = useState(PEOPLE_PAGE);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);

  const lists = useMemo(() => (d ? composeLists(d, query, selected) : null), [d, query, selected]);
  const rows = useMemo(() => (lists ? composeRows(lists) : []), [lists]);
  const activeIndex = clampRow(active, rows.length);
  const activeKey = rows[activeIndex] ? rowKey(rows[activeIndex]) : null;
  const conversationRows = lists ? lists.chats.length + lists.groups.length : 0;
  // The arrows may walk past the drawn rows: the rows follow them.
  const drawn = useMemo(
    () => firstPeople(lists?.people ?? [], Math.max(peopleShown, activeIndex - conversationRows + 1)),
    [lists, peopleShown, activeIndex, conversationRows],
  );
  const more = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const end = more.current;
    if (!end || !drawn.cut) return;
    const watcher = new IntersectionObserver((entries) => {
      if (entries.some((e) => e.isIntersecting)) setPeopleShown((n) => n + PEOPLE_PAGE);
    });
    watcher.observe(end);
    return () => watcher.disconnect();
  }, [drawn]);

  useEffect(() => {
    list.current?.querySelector('[data-active="true"]')?.scrollIntoView({ block: 'nearest' });
  }, [activeKey]);
  // The rows keep the same handlers from one keystroke to the next, so unchanged rows are not redrawn.
  const latest = useRef({ toggle: (_id: string) => {}, openDirect: (_id: string) => {} });
  const onToggle = useCallback((id: string) => latest.current.toggle(id), []);
  const onOpen = useCallback((id: string) => latest.current.openDirect(id), []);

  if (!d || !lists) return null;
  const me = d.me.id;
  const others = selected.filter((id) => id !== me);
  const chosen = new Set(selected);

  const changeQuery = (text: string) => {
    setQuery(text);
    setActive(0);
    setPeopleShown(PEOPLE_PAGE);
  };
  const toggle = (id: string) => {
    setSelected((current) => (current.includes(id) ? current.filter((x) => x !== id) : [...current, id]));
    changeQuery('');
    input.current?.focus();
  };
  const openChat = (c: Conversation) => {
    onClose();
    goToConversation(c.id);
  };
  const openDirect = (personId: string) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    openDirectWith(personId).then(onClose, (err: unknown) => {
      setBusy(false);
      failed(setError, err);
    });
  };
  latest.current = { toggle, openDirect };
  const createOk = selected.length > 0 && (others.length < 2 || chatNameAccepted(name));
  const create = () => {
    if (busy || !createOk) return;
    const plan = createPlan(me, selected, name);
    if (plan.kind === 'direct') {
      openDirect(plan.personId);
      return;
    }
    setBusy(true);
    setError(null);
    clientStore.createChat(plan.userIds, plan.name).then(
      (chat) => {
        onClose();
        goToConversation(chat.id);
      },
      (err: unknown) => {
        setBusy(false);
        failed(setError, err);
      },
    );
  };
  const activate = () => {
    const row = rows[activeIndex];
    if (!row) return;
    if (row.kind === 'person') toggle(row.p.id);
    else openChat(row.c);
  };
  const onKeyDown = (event: React.KeyboardEvent<HTMLInputElement>) => {
    const action = composeKeyAction(event, query, selected.length);
    if (!action) return;
    if (action !== 'removeLast') event.preventDefault();
    if (action === 'down') setActive(clampRow(activeIndex + 1, rows.length));
    else if (action === 'up') setActive(clampRow(activeIndex - 1, rows.length));
    else if (action === 'removeLast') setSelected((current) => current.slice(0, -1));
    else if (action === 'create') create();
    else activate();
  };

  const orgs = others.length > 1 ? involvedOrganizations(d, selected) : [];
  const nothing = lists.chats.length === 0 && lists.groups.length === 0 && lists.people.length === 0;
  let index = 0;
  const nextIndex = () => index++;

  return (
    <div className="compose">
      <div className="compose-field">
        {selected.map((id) => {
          const person = id === me ? meAsPerson(d) : personById(d, id);
          return (
            <button key={id} type="button" className="compose-chip" data-chip={id} onClick={() => toggle(id)}>
              <PersonAvatar person={person} size={18} />
              <span className="compose-chip-name">{firstName(person?.name ?? '')}</span>
              <span aria-hidden="true">×</span>
            </button>
          );
        })}
        <input
          ref={input}
          className="compose-input grow"
          type="text"
          autoFocus
          value={query}
          disabled={busy}
          placeholder={translate(selected.length ? 'compose.addMore' : 'compose.search')}
          aria-label={translate(selected.length ? 'compose.addMore' : 'compose.search')}
          autoComplete="off"
          spellCheck={false}
          onChange={(event) => changeQuery(event.target.value)}
          onKeyDown={onKeyDown}
        />
        {query ? (
          <button type="button" className="icon-btn" aria-label={translate('common.clear')} onClick={() => changeQuery('')}>
            ×
          </button>
        ) : null}
      </div>
      {others.length > 1 ? (
        <div className="compose-group">
          <div className="compose-orgs">
            {orgs.map((org) => (
              <OrgMark key={org.id} org={org} size={20} />
            ))}
            <span className="muted">
              {orgs.length > 1 ? translate('chat.crossCompany', { n: orgs.length }) : translate('chat.sameCompany')}
            </span>
          </div>
          <input
            className="input"
            value={name}
            maxLength={NAME_MAX}
            disabled={busy}
            placeholder={translate('chat.groupNamePh')}
            aria-label={translate('chat.groupNamePh')}
            onChange={(event) => setName(event.target.value)}
            onKeyDown={(event) => {
              if (isSubmitEnter(event)) {
                event.preventDefault();
                create();
              }
            }}
          />
        </div>
      ) : selected.length === 0 ? (
        <p className="compose-tip muted">{translate(query.trim() ? 'compose.tipSearch' : 'compose.tip')}</p>
      ) : null}
      {error ? <p className="error">{error}</p> : null}
      <div ref={list} className="compose-list">
        {!query.trim() && lists.recents.length > 0 ? (
          <section className="compose-section">
            <h4 className="eyebrow">{translate('compose.recent')}</h4>
            <div className="compose-recents">
              {lists.recents.map((p) => (
                <button
                  key={p.id}
                  type="button"
                  className={`compose-recent${chosen.has(p.id) ? ' is-on' : ''}`}
                  data-recent={p.id}
                  title={translate('search.opensChat')}
                  onClick={() => toggle(p.id)}
                  onDoubleClick={() => openDirect(p.id)}
                >
                  <PersonAvatar person={p} size={32} />
                  <span>{firstName(p.name)}</span>
                </button>
              ))}
            </div>
          </section>
        ) : null}
        {(['chats', 'groups'] as const).map((kind) =>
          lists[kind].length ? (
            <section key={kind} className="compose-section">
              <h4 className="eyebrow">{translate(`search.${kind}`)}</h4>
              {lists[kind].map((c) => (
                <ChatRow key={c.id} d={d} c={c} active={nextIndex() === activeIndex} onOpen={openChat} />
              ))}
            </section>
          ) : null,
        )}
        {nothing ? <p className="empty">{translate('chat.nobody')}</p> : null}
        {drawn.groups.map((group) => (
          <section key={group.orgId ?? 'guests'} className="compose-section" data-org={group.orgId ?? 'guests'}>
            <h4 className="compose-org">
              <OrgMark org={group.org} size={18} />
              <span>{group.org?.name ?? translate('common.guests')}</span>
              {group.isMine ? <span className="muted">{translate('chat.myTeam')}</span> : null}
            </h4>
            {group.people.map((p) => (
              <PersonPick
                key={p.id}
                d={d}
                p={p}
                on={chosen.has(p.id)}
                active={nextIndex() === activeIndex}
                onToggle={onToggle}
                onOpen={onOpen}
              />
            ))}
          </section>
        ))}
        {drawn.cut ? <div ref={more} className="compose-more" aria-hidden="true" /> : null}
      </div>
      <div className="compose-foot">
        <button type="button" className="btn small ghost" onClick={onSpace}>
          {translate('chat.mode.space')}
        </button>
        <span className="grow" />
        {selected.length ? (
          <button type="button" className="btn primary" data-create disabled={busy || !createOk} onClick={create}>
            {createLabel(d, selected)}
          </button>
        ) : (
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
        )}
      </div>
    </div>
  );
}

function ChatRow({ d, c, active, onOpen }: { d: Bootstrap; c: Conversation; active: boolean; onOpen: (c: Conversation) => void }) {
  const title = conversationTitle(d, c);
  const counterpart = conversationCounterpart(d, c, title);
  return (
    <button type="button" className={`compose-row${active ? ' is-active' : ''}`} data-active={active ? 'true' : undefined} data-conversation={c.id} onClick={() => onOpen(c)}>
      <ChatAvatar data={d} c={c} size={28} />
      <span className="compose-row-text grow">
        <b>{title}</b>
        {counterpart ? <span className="compose-row-sub">{counterpart}</span> : null}
      </span>
    </button>
  );
}

interface PersonPickProps {
  d: Bootstrap;
  p: Person;
  on: boolean;
  active: boolean;
  onToggle: (id: string) => void;
  onOpen: (id: string) => void;
}

// Memoized: with thousands of people a keystroke redraws only the rows whose marks changed.
const PersonPick = memo(function PersonPick({ d, p, on, active, onToggle, onOpen }: PersonPickProps) {
  const isMe = p.id === d.me.id;
  return (
    <div
      className={`compose-row${active ? ' is-active' : ''}${on ? ' is-on' : ''}`}
      data-active={active ? 'true' : undefined}
      data-person={p.id}
      role="option"
      aria-selected={on}
      onClick={() => onToggle(p.id)}
      onDoubleClick={() => onOpen(p.id)}
    >
      <span className="compose-check" aria-hidden="true">
        {on ? '✓' : ''}
      </span>
      <PersonAvatar person={p} size={28} />
      <span className="compose-row-text grow">
        <span>
          <b>{p.name}</b>
          {isMe ? <span className="muted">{` (${translate('self.you')})`}</span> : null}
        </span>
        <span className="compose-row-sub">{personDetailLine(d, p)}</span>
      </span>
      <button
        type="button"
        className="icon-btn"
        title={translate('search.opensChat')}
        aria-label={translate('search.opensChat')}
        onClick={(event) => {
          event.stopPropagation();
          onOpen(p.id);
        }}
      >
        💬
      </button>
    </div>
  );
});
