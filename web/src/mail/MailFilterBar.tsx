// The filter chips of the mailbox: dates (presets and two limiting fields), sender, recipient, label,
// attachments and unread, each editor open one at a time, and the clear button.
import { useState, type FormEvent, type MouseEvent } from 'react';
import { translate } from '../frame/i18n';
import { openContextMenu, type MenuItem } from '../frame/overlays';
import { dateChipText, datePreset, defaultMailFilter, MAIL_DATE_PRESETS, type MailFilter } from './mailFilter';
import type { MailProvider } from './mailboxTypes';

export type MailEditor = 'from' | 'to' | 'label' | 'range' | null;

export function MailFilterInput({ label, value, onApply }: { label: string; value: string; onApply: (value: string) => void }) {
  const [text, setText] = useState(value);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onApply(text.trim());
  };
  return (
    <form className="row mail-filter-input" onSubmit={submit}>
      <label className="grow">
        <span className="small muted">{label}</span>{' '}
        <input className="input" autoFocus value={text} aria-label={label} onChange={(event) => setText(event.target.value)} />
      </label>
      <button type="submit" className="btn small primary">
        {translate('mail.apply')}
      </button>
      {value ? (
        <button type="button" className="btn small" onClick={() => onApply('')}>
          {translate('mail.remove')}
        </button>
      ) : null}
    </form>
  );
}

interface FilterBarProps {
  provider: MailProvider;
  filter: MailFilter;
  setFilter: (change: (filter: MailFilter) => MailFilter) => void;
  editor: MailEditor;
  setEditor: (editor: MailEditor) => void;
  /** Search text or filters are set: the clear button shows. */
  clearable: boolean;
  onClear: () => void;
}

export function MailFilterBar({ provider, filter, setFilter, editor, setEditor, clearable, onClear }: FilterBarProps) {
  const set = (change: Partial<MailFilter>) => setFilter((f) => ({ ...f, ...change }));
  const toggle = (which: Exclude<MailEditor, null>) => setEditor(editor === which ? null : which);
  const labelName = translate(provider === 'microsoft' ? 'mail.f.category' : 'mail.f.label');
  const chipText = (name: string, value: string) => (value ? `${name}: ${value}` : name);

  const openDates = (event: MouseEvent<HTMLButtonElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    const presets: MenuItem[] = MAIL_DATE_PRESETS.map((preset) => ({
      label: translate(`mail.date.${preset}`),
      onSelect: () => {
        set(datePreset(preset));
        setEditor(null);
      },
    }));
    openContextMenu(box.left, box.bottom + 4, [
      ...presets,
      { divider: true },
      {
        label: translate('mail.date.between'),
        onSelect: () => {
          set({ range: 'custom' });
          setEditor('range');
        },
      },
      ...(filter.after || filter.before
        ? [
            {
              label: translate('mail.date.any'),
              onSelect: () => {
                set({ after: '', before: '', range: '' });
                setEditor(null);
              },
            },
          ]
        : []),
    ]);
  };

  const dated = Boolean(filter.after || filter.before);
  return (
    <>
      <div className="row wrap mail-chips">
        <button type="button" className={dated ? 'chip on mail-chip-date' : 'chip mail-chip-date'} onClick={openDates}>
          {dateChipText(filter)} ▾
        </button>
        <button type="button" className={filter.from ? 'chip on' : 'chip'} onClick={() => toggle('from')}>
          {chipText(translate('mail.f.from'), filter.from)}
        </button>
        <button type="button" className={filter.to ? 'chip on' : 'chip'} onClick={() => toggle('to')}>
          {chipText(translate('mail.f.to'), filter.to)}
        </button>
        <button type="button" className={filter.label ? 'chip on' : 'chip'} onClick={() => toggle('label')}>
          {chipText(labelName, filter.label)}
        </button>
        <button type="button" className={filter.attachments ? 'chip on' : 'chip'} aria-pressed={filter.attachments} onClick={() => set({ attachments: !filter.attachments })}>
          {`📎 ${translate('mail.f.attachments')}`}
        </button>
        <button type="button" className={filter.unread ? 'chip on' : 'chip'} aria-pressed={filter.unread} onClick={() => set({ unread: !filter.unread })}>
          {translate('mail.f.unread')}
        </button>
        {clearable ? (
          <button type="button" className="link-btn small mail-clear" onClick={onClear}>
            {translate('mail.clear')}
          </button>
        ) : null}
      </div>
      {editor === 'from' || editor === 'to' || editor === 'label' ? (
        <MailFilterInput
          key={editor}
          label={editor === 'label' ? labelName : translate(editor === 'from' ? 'mail.f.from' : 'mail.f.to')}
          value={filter[editor]}
          onApply={(value) => {
            set({ [editor]: value });
            setEditor(null);
          }}
        />
      ) : null}
      {editor === 'range' ? (
        <div className="row wrap mail-date-fields">
          <label>
            <span className="small muted">{translate('mail.date.from')}</span>{' '}
            <input type="date" className="input" value={filter.after} max={filter.before || undefined} onChange={(e) => set({ after: e.target.value, range: 'custom' })} />
          </label>
          <label>
            <span className="small muted">{translate('mail.date.until')}</span>{' '}
            <input type="date" className="input" value={filter.before} min={filter.after || undefined} onChange={(e) => set({ before: e.target.value, range: 'custom' })} />
          </label>
          <button type="button" className="btn small" onClick={() => setEditor(null)}>
            {translate('common.done')}
          </button>
        </div>
      ) : null}
    </>
  );
}

/** The start filter in the box the user is in. */
export const clearedFilter = (filter: MailFilter): MailFilter => ({ ...defaultMailFilter, box: filter.box });
