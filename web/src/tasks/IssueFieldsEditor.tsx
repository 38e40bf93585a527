// The fields of a task in its detail: one line per column of its group, then the free fields it carries,
// and a form that adds one. Every change goes to the caller as the fields that changed.
import { useState } from 'react';
import type { Issue } from '../core/entities';
import { translate, useLanguage } from '../frame/i18n';
import { fieldValueText } from './issueLists';
import { taskColumnsEntry, useMergedTaskColumns } from './taskColumnsCache';
import { TaskColumnsDialog } from './TaskColumnsDialog';
import { columnValue, freeFields, freeFieldValue, MAX_FIELDS } from './taskFields';
import { TaskFieldInput } from './TaskFieldInput';
import './issueViews.css';

export type FieldsPatch = Record<string, string | number | boolean | null>;

export interface IssueFieldsEditorProps {
  task: Issue;
  disabled?: boolean;
  onSave: (fields: FieldsPatch) => void;
}

export function IssueFieldsEditor({ task, disabled, onSave }: IssueFieldsEditorProps) {
  useLanguage();
  const columns = useMergedTaskColumns([task.conversationId]);
  const canEdit = !!task.conversationId && taskColumnsEntry(task.conversationId)?.canEdit === true;
  const free = freeFields(task.fields, columns);
  const [adding, setAdding] = useState(false);
  const [name, setName] = useState('');
  const [value, setValue] = useState('');
  const [editing, setEditing] = useState(false);
  const add = () => {
    onSave({ [name.trim()]: value.trim() });
    setName('');
    setValue('');
    setAdding(false);
  };
  return (
    <section className="issue-q issue-fields">
      <h4>
        {translate('columns.fields')}
        {free.length > 0 ? ` · ${free.length}` : ''}
        {canEdit ? (
          <button type="button" className="link-btn issue-fields-columns" onClick={() => setEditing(true)}>
            {`⚙ ${translate('columns.groupColumnsTickets')}`}
          </button>
        ) : null}
      </h4>
      {columns.map((column) => (
        <label key={column.name} className="row issue-field">
          <span className="issue-field-name">{column.name}</span>
          <TaskFieldInput column={column} value={columnValue(task.fields, column)} disabled={disabled} onChange={(next) => onSave({ [column.name]: next })} />
        </label>
      ))}
      {free.map(([field, held]) => (
        <div key={field} className="row issue-field">
          <span className="issue-field-name">{field}</span>
          {typeof held === 'boolean' ? (
            <button type="button" className="chip" disabled={disabled} onClick={() => onSave({ [field]: !held })}>
              {fieldValueText(held)}
            </button>
          ) : (
            <FreeFieldText name={field} held={held} disabled={disabled} onSave={onSave} />
          )}
          <button
            type="button"
            className="link-btn"
            title={translate('columns.removeField')}
            aria-label={`${translate('common.remove')} ${field}`}
            disabled={disabled}
            onClick={() => onSave({ [field]: null })}
          >
            ×
          </button>
        </div>
      ))}
      {adding ? (
        <form
          className="row wrap issue-field-add"
          onSubmit={(event) => {
            event.preventDefault();
            if (name.trim() && value.trim() && !disabled) add();
          }}
        >
          <input className="input" maxLength={60} placeholder={translate('columns.fieldNameHint')} value={name} onChange={(e) => setName(e.currentTarget.value)} />
          <input className="input grow" maxLength={2000} placeholder={translate('columns.value')} value={value} onChange={(e) => setValue(e.currentTarget.value)} />
          <button type="submit" className="btn primary" disabled={disabled || !name.trim() || !value.trim()}>
            {translate('columns.add')}
          </button>
          <button type="button" className="btn" onClick={() => setAdding(false)}>
            {translate('common.cancel')}
          </button>
        </form>
      ) : (
        <button type="button" className="chip" disabled={disabled || free.length >= MAX_FIELDS} onClick={() => setAdding(true)}>
          {`＋ ${translate('columns.addField')}`}
        </button>
      )}
      {editing && task.conversationId ? <TaskColumnsDialog conversationId={task.conversationId} onClose={() => setEditing(false)} /> : null}
    </section>
  );
}

function FreeFieldText({ name, held, disabled, onSave }: { name: string; held: unknown; disabled?: boolean; onSave: (fields: FieldsPatch) => void }) {
  const text = fieldValueText(held);
  const [draft, setDraft] = useState(text);
  const [seen, setSeen] = useState(text);
  if (seen !== text) {
    setSeen(text);
    setDraft(text);
  }
  return (
    <textarea
      className="input grow"
      aria-label={name}
      rows={text.length > 60 || text.includes('\n') ? 3 : 1}
      value={draft}
      disabled={disabled}
      onChange={(event) => setDraft(event.currentTarget.value)}
      onBlur={() => {
        const next = freeFieldValue(draft, held);
        if (next === undefined) setDraft(text);
        else onSave({ [name]: next });
      }}
    />
  );
}
