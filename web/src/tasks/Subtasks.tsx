// Sub-tasks of a task: their rows with the done count, the one-line form that makes them (with who gets
// each and who may see it), and who may see a sub-task once made.
import { useState, type FormEvent } from 'react';
import type { Bootstrap, Issue, Person } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { orgById, PersonAvatar, personById } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { issueChildren } from './issueLists';
import { isIssueClosed, issueCandidates } from './issueRules';
import { IssueRow } from './IssueRow';
import { MAX_TITLE, MIN_TITLE } from './NewIssueDialog';
import './tasks.css';

type Visibility = NonNullable<Issue['visibility']>;

const firstWord = (name: string) => name.split(/\s+/)[0] ?? name;

/** A sub-task of a chat whose people come from several organizations stays within mine, when I have one. */
export function defaultSubtaskVisibility(data: Bootstrap, conversationId: string | null | undefined): Visibility {
  const orgs = new Set(issueCandidates(data, conversationId, false).map((p) => p.orgId ?? 'guest'));
  return orgs.size > 1 && data.me.primaryOrgId ? 'org' : 'all';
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
  const myOrg = data.me.primaryOrgId ? orgById(data, data.me.primaryOrgId) : null;
  const options: { value: Visibility; label: string }[] = inSide
    ? [{ value: 'all', label: translate('task.visSide') }, { value: 'private', label: translate('task.visPrivate') }]
    : [
        { value: 'all', label: translate('task.visAll') },
        ...(myOrg ? [{ value: 'org' as const, label: translate('task.visOrg', { org: myOrg.name }) }] : []),
        { value: 'private', label: translate('task.visPrivate') },
      ];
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
        <PersonAvatar person={p} size={20} /> {p.id === me ? translate('issue.me') : firstWord(p.name)}
      </button>
    );
  };

  return (
    <form className="subtask-form" onSubmit={(event) => void submit(event)}>
      <div className="row">
        <input
          className="input grow"
          placeholder={translate('task.ph')}
          aria-label={translate('task.title')}
          maxLength={MAX_TITLE}
          value={title}
          onChange={(event) => setTitle(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Escape') setTitle('');
          }}
        />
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
          <div className="row wrap subtask-visibility" role="group" aria-label={translate('task.whoSees')}>
            <span className="small muted">{translate('task.whoSees')}</span>
            {options.map((option) => (
              <button
                key={option.value}
                type="button"
                className={effective === option.value ? 'chip on' : 'chip'}
                aria-pressed={effective === option.value}
                disabled={option.value === 'all' && outsiders.length > 0}
                onClick={() => setVisibility(option.value)}
              >
                {`${option.value === 'all' ? '👁 ' : '🔒 '}${option.label}`}
              </button>
            ))}
          </div>
          {outsiders.length > 0 ? (
            <p className="hint subtask-outsider">{translate('task.outsiderHint', { name: firstWord(firstOutsider?.name ?? translate('common.participant')) })}</p>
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
  const myOrg = data?.me.primaryOrgId ? orgById(data, data.me.primaryOrgId) : null;
  const options: { value: Visibility; label: string }[] = [
    { value: 'all', label: translate('task.visAll') },
    ...(myOrg ? [{ value: 'org' as const, label: translate('task.visOrg', { org: myOrg.name }) }] : []),
    { value: 'private', label: translate('task.visPrivate') },
  ];
  const current = task.visibility ?? 'all';
  return (
    <section className="issue-q">
      <h4>{translate('task.whoSees')}</h4>
      <div className="row wrap subtask-visibility" role="group" aria-label={translate('task.whoSees')}>
        {options.map((option) => (
          <button
            key={option.value}
            type="button"
            className={current === option.value ? 'chip on' : 'chip'}
            aria-pressed={current === option.value}
            onClick={() => clientStore.updateIssue(task.id, { visibility: option.value }).catch((failure: unknown) => showToast(errorText(failure)))}
          >
            {`${option.value === 'all' ? '👁 ' : '🔒 '}${option.label}`}
          </button>
        ))}
      </div>
    </section>
  );
}
