// A group's task columns and its ticket intake, edited together: the columns are saved first, then the
// intake with only the dropdown values the saved columns still offer.
import { useEffect, useRef, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate, errorText, useLanguage } from '../frame/i18n';
import { conversationTitle, sessionGuard } from '../frame/kit';
import { Modal } from '../frame/overlays';
import { putTaskColumns } from './taskColumnsCache';
import { MAX_COLUMNS, readColumns, splitOptions, taskColumnTypeLabel, taskColumnTypes, type TaskColumn, type TaskColumnType } from './taskFields';
import './issueViews.css';
import { intakeToSave, readIntake, TicketIntakeEditor, type TicketIntake } from './TicketIntakeEditor';

interface Row {
  key: number;
  name: string;
  type: TaskColumnType;
  options: string;
}

let nextKey = 0;
const row = (name: string, type: TaskColumnType, options: string): Row => ({ key: (nextKey += 1), name, type, options });

/** The proposal of a group without columns. */
const proposedRow = () =>
  row(translate('columns.type'), 'select', translate('columns.bugNewFeature'));

function rowsToColumns(rows: readonly Row[]): TaskColumn[] {
  return rows
    .filter((r) => r.name.trim())
    .map((r) => (r.type === 'select' ? { name: r.name.trim(), type: r.type, options: splitOptions(r.options) } : { name: r.name.trim(), type: r.type }));
}

type Intake = { loaded: false } | { loaded: true; value: TicketIntake | null };

export function TaskColumnsDialog({ conversationId, onClose }: { conversationId?: string; onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const managed = (data?.conversations ?? []).filter((c) => c.canManage && c.kind !== 'direct');
  const [picked, setGroup] = useState('');
  // A group the user no longer manages is no choice any more.
  const group = conversationId ?? (managed.some((c) => c.id === picked) ? picked : (managed[0]?.id ?? ''));
  const [rows, setRows] = useState<Row[] | null>(null);
  const [intake, setIntake] = useState<Intake>({ loaded: false });
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  const busy = useRef(false);

  useEffect(() => {
    if (!group) return;
    const identity = clientStore.getSessionIdentity();
    const current = sessionGuard();
    setRows(null);
    setIntake({ loaded: false });
    setError('');
    clientStore.ticketIntake(group).then(
      (answer) => current() && setIntake({ loaded: true, value: readIntake(answer.intake) }),
      () => undefined,
    );
    clientStore.taskColumns(group).then(
      (answer) => {
        if (!current()) return;
        putTaskColumns(group, answer, identity);
        const columns = readColumns(answer.columns);
        setRows(columns.length === 0 ? [proposedRow()] : columns.map((c) => row(c.name, c.type, (c.options ?? []).join(', '))));
      },
      (failure: unknown) => current() && setError(errorText(failure)),
    );
    return current.end;
  }, [group]);

  const chat = data?.conversations.find((c) => c.id === group);
  const change = (key: number, patch: Partial<Row>) => setRows((held) => (held ?? []).map((r) => (r.key === key ? { ...r, ...patch } : r)));

  const save = async () => {
    if (!rows || busy.current || !group) return;
    busy.current = true;
    setSaving(true);
    setError('');
    const identity = clientStore.getSessionIdentity();
    const sameSession = sessionGuard();
    try {
      const answer = await clientStore.setTaskColumns(group, rowsToColumns(rows));
      putTaskColumns(group, answer, identity);
      if (intake.loaded) await clientStore.setTicketIntake(group, intakeToSave(intake.value, readColumns(answer.columns)));
      if (sameSession()) onClose();
    } catch (failure) {
      if (sameSession()) setError(errorText(failure));
    } finally {
      busy.current = false;
      setSaving(false);
    }
  };

  const title = translate('columns.groupColumnsTickets');
  if (!data) return null;
  return (
    <Modal title={title} onClose={onClose}>
      <div className="task-columns-dialog">
        {conversationId ? (
          <p className="task-columns-group">{chat ? conversationTitle(data, chat) : ''}</p>
        ) : managed.length === 0 ? (
          <p className="muted">{translate('columns.dontManageAny')}</p>
        ) : (
          <label className="row">
            <span>{translate('columns.group')}</span>
            <select className="input" aria-label={translate('columns.group')} value={group} onChange={(event) => setGroup(event.currentTarget.value)}>
              {managed.map((c) => (
                <option key={c.id} value={c.id}>
                  {conversationTitle(data, c)}
                </option>
              ))}
            </select>
          </label>
        )}
        <p className="small muted">
          {translate('columns.dropdownsOnlyAccept')}
        </p>
        {group && !rows && !error ? <p className="muted">…</p> : null}
        {rows ? (
          <div className="task-columns-rows">
            {rows.map((r) => (
              <div key={r.key} className="row task-columns-row">
                <input
                  className="input"
                  value={r.name}
                  maxLength={60}
                  placeholder={translate('columns.columnName')}
                  aria-label={translate('columns.columnName')}
                  onChange={(event) => change(r.key, { name: event.currentTarget.value })}
                />
                <select
                  className="input"
                  value={r.type}
                  aria-label={translate('columns.columnType')}
                  onChange={(event) => change(r.key, { type: event.currentTarget.value as TaskColumnType })}
                >
                  {taskColumnTypes.map((t) => (
                    <option key={t} value={t}>
                      {taskColumnTypeLabel(t)}
                    </option>
                  ))}
                </select>
                {r.type === 'select' ? (
                  <input
                    className="input grow"
                    value={r.options}
                    placeholder={translate('columns.optionsBugImprovement')}
                    aria-label={translate('columns.options')}
                    onChange={(event) => change(r.key, { options: event.currentTarget.value })}
                  />
                ) : null}
                <button
                  type="button"
                  className="link-btn"
                  aria-label={translate('columns.removeColumn')}
                  onClick={() => setRows((held) => (held ?? []).filter((x) => x.key !== r.key))}
                >
                  ×
                </button>
              </div>
            ))}
            <button type="button" className="chip" disabled={rows.length >= MAX_COLUMNS} onClick={() => setRows((held) => [...(held ?? []), row('', 'select', '')])}>
              {`＋ ${translate('columns.addColumn')}`}
            </button>
          </div>
        ) : null}
        {rows && intake.loaded ? (
          <TicketIntakeEditor
            conversationId={group}
            intake={intake.value}
            columns={rowsToColumns(rows).filter((c) => c.type === 'select')}
            onChange={(value) => setIntake({ loaded: true, value })}
          />
        ) : null}
        {error ? (
          <p className="error-line" role="alert">
            {error}
          </p>
        ) : null}
        <div className="row task-columns-actions">
          <span className="grow" />
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="button" className="btn primary" disabled={!rows || rows.length === 0 || saving || !group} onClick={() => void save()}>
            {translate('common.save')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
