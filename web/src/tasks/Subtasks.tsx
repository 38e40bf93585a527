// Sub-tasks of a task: their rows with the done count, the one-line form that makes them (with who gets
// each and who may see it), and who may see a sub-task once made.
import { useState, type FormEvent, type ReactNode } from 'react';
import type { Bootstrap, Issue, Person } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { firstName, orgById, PersonAvatar, personById } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { issueChildren } from './issueChildren';
import { isIssueClosed, issueCandidates } from './issueRules';
import { IssueRow } from './IssueRow';
import { MIN_TITLE, QuickTitleInput } from './NewIssueDialog';
import './tasks.css';

type Visibility = NonNullable<Issue['visibility']>;


/** A sub-task of a chat whose people come from several organizations stays within mine, when I have one. */
export function defaultSubtaskVisibility(data: Bootstrap, conversationId: string | null | undefined): Visibility {
  const orgs = new Set(issueCandidates(data, conversationId, false).map((p) => p.orgId ?? 'guest'));
  return orgs.size > 1 && data.me.primaryOrgId ? 'org' : 'all';
}

/** The visibility a sub-task may take: in a side chat the side chat or private, else the chat, my organization (when I have one) or private. */
function visibilityOptions(data: Bootstrap, inSide: boolean): { value: Visibility; label: string }[] {
  if (inSide) return [{ value: 'all', label: translate('task.visSide') }, { value: 'private', label: translate('task.visPrivate') }];
  const myOrg = data.me.primaryOrgId ? orgById(data, data.me.primaryOrgId) : null;
  return [
    { value: 'all', label: translate('task.visAll') },
    ...(myOrg ? [{ value: 'org' as const, label: translate('task.visOrg', { org: myOrg.name }) }] : []),
    { value: 'private', label: translate('task.visPrivate') },
  ];
}

interface VisibilityChipsProps {
  options: { value: Visibility; label: string }[];
  current: Visibility;
  /** The whole-chat choice is off (someone from outside the chat is in). */
  allOff: boolean;
  onPick: (value: Visibility) => void;
  children?: ReactNode;
}

function VisibilityChips({ options, current, allOff, onPick, children }: VisibilityChipsProps) {
  return (
    <div className="row wrap subtask-visibility" role="group" aria-label={translate('task.whoSees')}>
      {children}
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          className={current === option.value ? 'chip on' : 'chip'}
          aria-pressed={current === option.value}
          disabled={option.value === 'all' && allOff}
          onClick={() => onPick(option.value)}
        >
          {`${option.value === 'all' ? '👁 ' : '🔒 '}${option.label}`}
        </button>
      ))}
    </div>
  );
}

export function SubtasksSection({ parentId, onOpen, conversationId }: { parentId: string; onOpen: (id: string) => void; conversationId?: string }) {
  useLanguage();
  const parent = useClientStore((s) => s.issues[parentId]);
  const children = useClientStore((s) => issueChildren(s.issues, parentId));
  if (!parent) return null;
  const done = children.filter(isIssueClosed).length;
  const open = !isIssueClosed(parent);
  return (
    <section className="subtasks">
      <h4>{translate('task.section') + (children.length > 0 ? ` · ${done}/${children.length}` : '')}</h4>
      {children.length > 0 ? (
        <div className="list">
          {children.map((c) => (
            <IssueRow key={c.id} i={c} child showWhere={false} onOpen={onOpen} />
          ))}
        </div>
      ) : null}
      {open ? <SubtaskAddForm parent={parent} conversationId={conversationId} /> : null}
      {open && children.length === 0 ? <p className="hint">{translate('task.hint')}</p> : null}
    </section>
  );
}

export function SubtaskAddForm({ parent, conversationId }: { parent: Issue; conversationId?: string }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  return <SubtaskForm parent={parent} place={conversationId ?? parent.conversationId} data={data} />;
}

function SubtaskForm({ parent, place, data }: { parent: Issue; place: string | null; data: Bootstrap }) {
  const me = data.me.id;
  const inSide = place !== parent.conversationId;
  const candidates = issueCandidates(data, place, false);
  const [title, setTitle] = useState('');
  const [assignees, setAssignees] = useState([me]);
  const [visibility, setVisibility] = useState<Visibility>(() => (inSide ? 'all' : defaultSubtaskVisibility(data, parent.conversationId)));
  const [picking, setPicking] = useState(false);
  const [sending, setSending] = useState(false);
  const inChat = new Set(candidates.map((p) => p.id));
  const outsiders = assignees.filter((id) => !inChat.has(id));
  const others = (data.people ?? []).filter((p) => (p.kind ?? 'human') === 'human' && !inChat.has(p.id) && p.id !== me);
  const effective: Visibility = outsiders.length > 0 && visibility === 'all' ? 'private' : visibility;
  const options = visibilityOptions(data, inSide);
  const toggle = (id: string) => setAssignees((held) => (held.includes(id) ? held.filter((a) => a !== id) : [...held, id]));
  const firstOutsider = outsiders[0] ? personById(data, outsiders[0]) : null;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = title.trim();
    if (sending || trimmed.length < MIN_TITLE) return;
    setSending(true);
    try {
      await clientStore.createChildIssue(parent.id, {
        title: trimmed,
        assigneeIds: assignees,
        visibility: effective,
        ...(inSide && place ? { conversationId: place } : {}),
      });
      setTitle('');
    } catch (failure) {
      showToast(errorText(failure));
    } finally {
      setSending(false);
    }
  };

  const personChip = (p: Person) => {
    const on = assignees.includes(p.id);
    return (
      <button key={p.id} type="button" className={on ? 'chip on' : 'chip'} aria-pressed={on} onClick={() => toggle(p.id)}>
        <PersonAvatar person={p} size={20} /> {p.id === me ? translate('issue.me') : firstName(p.name)}
      </button>
    );
  };

  return (
    <form className="subtask-form" onSubmit={(event) => void submit(event)}>
      <div className="row">
        <QuickTitleInput value={title} onChange={setTitle} placeholder={translate('task.ph')} label={translate('task.title')} />
        <button type="submit" className="btn primary" disabled={sending || title.trim().length < MIN_TITLE}>
          {translate('issue.add')}
        </button>
      </div>
      {title ? (
        <>
          <div className="row wrap subtask-people">
            {candidates.map(personChip)}
            {outsiders.map((id) => (
              <button key={id} type="button" className="chip on" aria-pressed onClick={() => toggle(id)}>
                {`${personById(data, id)?.name ?? translate('common.participant')} ×`}
              </button>
            ))}
            {others.length > 0 && !picking ? (
              <button type="button" className="chip ghost" onClick={() => setPicking(true)}>
                {`＋ ${translate('task.otherPerson')}`}
              </button>
            ) : null}
            {picking ? (
              <select
                className="input"
                aria-label={translate('task.otherPerson')}
                value=""
                onChange={(event) => {
                  const id = event.target.value;
                  if (id) setAssignees((held) => (held.includes(id) ? held : [...held, id]));
                  setPicking(false);
                }}
              >
                <option value="">{translate('task.pickPerson')}</option>
                {others.map((p) => (
                  <option key={p.id} value={p.id}>
                    {`${p.name} · ${orgById(data, p.orgId)?.name ?? translate('common.guest')}`}
                  </option>
                ))}
              </select>
            ) : null}
          </div>
          <VisibilityChips options={options} current={effective} allOff={outsiders.length > 0} onPick={setVisibility}>
            <span className="small muted">{translate('task.whoSees')}</span>
          </VisibilityChips>
          {outsiders.length > 0 ? (
            <p className="hint subtask-outsider">{translate('task.outsiderHint', { name: firstName(firstOutsider?.name ?? translate('common.participant')) })}</p>
          ) : null}
        </>
      ) : null}
    </form>
  );
}

/** Who may see a sub-task, for its creator to change. */
export function SubtaskVisibilityChooser({ task }: { task: Issue }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const pick = (visibility: Visibility) => clientStore.updateIssue(task.id, { visibility }).catch((failure: unknown) => showToast(errorText(failure)));
  return (
    <section className="issue-q">
      <h4>{translate('task.whoSees')}</h4>
      <VisibilityChips options={visibilityOptions(data, false)} current={task.visibility ?? 'all'} allOff={false} onPick={(value) => void pick(value)} />
    </section>
  );
}
