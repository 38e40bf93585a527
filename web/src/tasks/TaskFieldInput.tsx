// The editor of one column's value, the same in the task detail and the table view. A click on it is its
// own: it never reaches the row or card under it.
import { useEffect, useState } from 'react';
import { isSubmitEnter } from '../frame/kit';
import { fieldValueText } from './issueLists';
import { columnInputValue, type TaskColumn } from './taskFields';

export interface TaskFieldInputProps {
  column: TaskColumn;
  value: unknown;
  disabled?: boolean;
  label?: string;
  onChange: (value: string | number | boolean | null) => void;
}

export function TaskFieldInput({ column, value, disabled, label = column.name, onChange }: TaskFieldInputProps) {
  const text = fieldValueText(value);
  const [draft, setDraft] = useState(text);
  useEffect(() => setDraft(text), [text]);
  const own = { onClick: (event: { stopPropagation: () => void }) => event.stopPropagation() };
  if (column.type === 'select') {
    const options = column.options ?? [];
    const extra = typeof value === 'string' && value && !options.includes(value) ? value : null;
    return (
      <select
        className="input task-field-input"
        aria-label={label}
        value={value === undefined || value === null ? '' : text}
        disabled={disabled}
        {...own}
        onChange={(event) => onChange(event.currentTarget.value || null)}
      >
        <option value="">—</option>
        {options.map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
        {extra ? <option value={extra}>{extra}</option> : null}
      </select>
    );
  }
  if (column.type === 'checkbox') {
    return (
      <input
        type="checkbox"
        className="task-field-input"
        aria-label={label}
        checked={value === true}
        disabled={disabled}
        {...own}
        onChange={(event) => onChange(event.currentTarget.checked)}
      />
    );
  }
  const type = column.type;
  return (
    <input
      className="input task-field-input"
      type={type === 'number' ? 'number' : 'text'}
      aria-label={label}
      value={draft}
      disabled={disabled}
      {...own}
      onChange={(event) => setDraft(event.currentTarget.value)}
      onKeyDown={(event) => {
        if (!isSubmitEnter(event)) return;
        event.preventDefault();
        event.stopPropagation();
        event.currentTarget.blur();
      }}
      onBlur={() => {
        const next = columnInputValue(type, draft, value);
        if (next === undefined) setDraft(text);
        else onChange(next);
      }}
    />
  );
}
