// The new-task dialog: a title, where the task lives (a chat or personal), who has it and by when.
import { useState, type FormEvent } from 'react';
import type { Bootstrap, Issue, Person } from '../core/entities';
import { cutCodeUnits } from '../core/helpers';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, postableConversations, titleWithPlace } from '../frame/kit';
import { firstNameMatch } from '../frame/kit/nameMatch';
import { Modal } from '../frame/overlays';
import { issueCandidates } from './issueRules';
import { PERSONAL } from './issueLists';
import './tasks.css';

export type CreatedIssue = Pick<Issue, 'id' | 'conversationId'>;

export interface NewIssueDialogProps {
  /** Fixes the chat the task goes to. */
  conversationId?: string;
  originMessageId?: string;
  defaultTitle?: string;
  defaultAssigneeName?: string;
  /** Taken only as YYYY-MM-DD. */
  defaultDue?: string;
  topicId?: string;
  onClose: () => void;
  onCreated?: (issue: Issue) => void;
}

export const MIN_TITLE = 2;
export const MAX_TITLE = 200;
const DAY_KEY = /^\d{4}-\d{2}-\d{2}$/;

export function validDue(due: string | undefined): string {
  return due && DAY_KEY.test(due) ? due : '';
}

/** Who starts with the task: the named candidate when the name matches one, else the signed-in user. */
export function initialAssignees(candidates: readonly Person[], name: string | undefined, me: string): string[] {
  const match = name ? firstNameMatch(candidates, name) : null;
  return [match?.id ?? me];
}

/** The chats a task may go to, as the selects of the task forms offer them after the personal choice. */
export function DestinationOptions({ data }: { data: Bootstrap }) {
  return (
    <>
      <option value={PERSONAL}>{`🔒 ${translate('issue.personalOption')}`}</option>
      {postableConversations(data).map((c) => (
        <option key={c.id} value={c.id}>
          {titleWithPlace(data, c, conversationTitle(data, c))}
        </option>
      ))}
    </>
  );
}

/** The one-line title input of the quick forms: Escape empties it, and only an empty one lets the key on. */
export function QuickTitleInput({ value, onChange, placeholder, label }: { value: string; onChange: (value: string) => void; placeholder: string; label: string }) {
  return (
    <input
      className="input grow"
      placeholder={placeholder}
      aria-label={label}
      maxLength={MAX_TITLE}
      value={value}
      onChange={(event) => onChange(event.target.value)}
      onKeyDown={(event) => {
        if (event.key !== 'Escape' || value === '') return;
        event.preventDefault();
        onChange('');
      }}
    />
  );
}

/** The end of a task form: its error, if any, then "Cancelar" and the submit button. */
export function FormFooter({ error, onCancel, busy, label }: { error: string; onCancel: () => void; busy: boolean; label: string }) {
  return (
    <>
      {error ? (
        <p className="error-line" role="alert">
          {error}
        </p>
      ) : null}
      <div className="modal-actions">
        <button type="button" className="btn" onClick={onCancel}>
          {translate('common.cancel')}
        </button>
        <button type="submit" className="btn primary" disabled={busy}>
          {label}
        </button>
      </div>
    </>
  );
}

export function NewIssueDialog(props: NewIssueDialogProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  return <NewIssueForm {...props} data={data} />;
}

function NewIssueForm({ conversationId, originMessageId, defaultTitle = '', defaultAssigneeName, defaultDue, topicId, onClose, onCreated, data }: NewIssueDialogProps & { data: Bootstrap }) {
  const me = data.me.id;
  const [dest, setDest] = useState(conversationId ?? PERSONAL);
  const candidates = issueCandidates(data, dest === PERSONAL ? null : dest, true);
  const [assignees, setAssignees] = useState(() => initialAssignees(candidates, defaultAssigneeName, me));
  const [due, setDue] = useState(() => validDue(defaultDue));
  // A suggested title can run past the limit; it is cut there, never inside a character.
  const [title, setTitle] = useState(() => cutCodeUnits(defaultTitle, MAX_TITLE));
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  const personal = dest === PERSONAL;

  const changeDest = (value: string) => {
    setDest(value);
    setAssignees([me]);
  };
  const toggle = (id: string) => setAssignees((held) => (held.includes(id) ? held.filter((a) => a !== id) : [...held, id]));

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = title.trim();
    if (sending || trimmed.length < MIN_TITLE) return;
    setSending(true);
    setError('');
    try {
      const chosen = new Set(candidates.map((p) => p.id));
      const task = personal
        ? await clientStore.createPersonalIssue({ title: trimmed, dueDate: due || null })
        : await clientStore.createIssue(dest, {
            title: trimmed,
            assigneeIds: assignees.filter((id) => chosen.has(id)),
            dueDate: due || null,
            originMessageId: originMessageId ?? null,
            ...(topicId && !originMessageId ? { topicId } : {}),
          });
      onCreated?.(task);
      onClose();
    } catch (failure) {
      setError(errorText(failure));
      setSending(false);
    }
  };

  return (
    <Modal title={translate('issue.newTitle')} onClose={onClose}>
      <form className="new-issue" onSubmit={(event) => void submit(event)}>
        <label className="field">
          <span>{translate('issue.title')}</span>
          <input
            className="input"
            required
            autoFocus
            minLength={MIN_TITLE}
            maxLength={MAX_TITLE}
            value={title}
            onChange={(event) => setTitle(event.target.value)}
          />
        </label>
        {conversationId ? null : (
          <label className="field">
            <span>{translate('issue.where')}</span>
            <select className="input" value={dest} onChange={(event) => changeDest(event.target.value)}>
              <DestinationOptions data={data} />
            </select>
          </label>
        )}
        {personal ? (
          <p className="hint">{`🔒 ${translate('issue.personalHint')}`}</p>
        ) : (
          <div className="field" role="group" aria-label={translate('issue.owner')}>
            <span>{translate('issue.owner')}</span>
            <div className="row wrap">
              {candidates.map((p) => {
                const on = assignees.includes(p.id);
                const label = `${p.kind === 'agent' ? '🤖 ' : ''}${p.name}${p.id === me ? ` ${translate('common.you')}` : ''}`;
                return (
                  <button key={p.id} type="button" className={on ? 'chip on' : 'chip'} aria-pressed={on} onClick={() => toggle(p.id)}>
                    {label}
                  </button>
                );
              })}
            </div>
          </div>
        )}
        <label className="field">
          <span>{translate('issue.due')}</span>
          <input className="input" type="date" value={due} onChange={(event) => setDue(event.target.value)} />
        </label>
        <FormFooter error={error} onCancel={onClose} busy={sending} label={translate('issue.create')} />
      </form>
    </Modal>
  );
}
