// What happens when a help-desk ticket reaches a group: it waits for a person to decide ("Manual"), or it
// is given at once to an agent or a person, starting as assigned or in progress, with dropdown values set.
import type { Bootstrap, Person } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { personById } from '../frame/kit';
import type { TaskColumn } from './taskFields';

export interface TicketIntake {
  assigneeIds: string[];
  status: 'open' | 'in_progress';
  fields?: Record<string, string>;
}

/** The service's answer as an intake; anything without assignees reads as manual. */
export function readIntake(raw: unknown): TicketIntake | null {
  if (!raw || typeof raw !== 'object') return null;
  const { assigneeIds, status, fields } = raw as Record<string, unknown>;
  const ids = Array.isArray(assigneeIds) ? assigneeIds.filter((id): id is string => typeof id === 'string') : [];
  if (ids.length === 0) return null;
  const kept: Record<string, string> = {};
  for (const [name, value] of Object.entries(fields && typeof fields === 'object' ? fields : {})) if (typeof value === 'string') kept[name] = value;
  return { assigneeIds: ids, status: status === 'in_progress' ? 'in_progress' : 'open', fields: kept };
}

/** The intake to save with the saved columns: only fields naming a dropdown and one of its options; none assigned is manual. */
export function intakeToSave(intake: TicketIntake | null, columns: readonly TaskColumn[]): TicketIntake | null {
  if (!intake || intake.assigneeIds.length === 0) return null;
  const fields: Record<string, string> = {};
  for (const [name, value] of Object.entries(intake.fields ?? {})) {
    const column = columns.find((c) => c.type === 'select' && c.name === name);
    if (value && column?.options?.includes(value)) fields[name] = value;
  }
  return { ...intake, fields };
}

function intakePeople(data: Bootstrap, conversationId: string): { agents: Person[]; people: Person[] } {
  const members = data.conversations.find((c) => c.id === conversationId)?.memberIds ?? [];
  const persons = members
    .map((id): Person | null => (id === data.me.id ? { ...personById(data, id), id, name: data.me.name, kind: 'human' } : personById(data, id)))
    .filter((p): p is Person => !!p && ((p.kind ?? 'human') === 'human' || p.kind === 'agent'));
  return { agents: persons.filter((p) => p.kind === 'agent'), people: persons.filter((p) => p.kind !== 'agent') };
}

export interface TicketIntakeEditorProps {
  conversationId: string;
  intake: TicketIntake | null;
  columns: readonly TaskColumn[];
  onChange: (intake: TicketIntake | null) => void;
}

export function TicketIntakeEditor({ conversationId, intake, columns, onChange }: TicketIntakeEditorProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const { agents, people } = intakePeople(data, conversationId);
  const fallback = agents[0] ?? people[0];
  const first = intake?.assigneeIds[0] ?? '';
  const agentAssigned = !!intake && intake.assigneeIds.some((id) => agents.some((a) => a.id === id));
  const setField = (name: string, value: string) => {
    if (!intake) return;
    const fields = { ...intake.fields };
    if (value) fields[name] = value;
    else delete fields[name];
    onChange({ ...intake, fields });
  };
  return (
    <section className="ticket-intake">
      <h4>{`📥 ${translate('flow.whenTicketArrives')}`}</h4>
      <label className="row">
        <input type="radio" name="intake" checked={!intake} onChange={() => onChange(null)} />
        <span>
          <b>Manual</b>
          {` · ${translate('flow.arrivesUnassignedPerson')}`}
        </span>
      </label>
      <label className="row">
        <input
          type="radio"
          name="intake"
          checked={!!intake}
          disabled={!fallback}
          onChange={() => fallback && onChange({ assigneeIds: [fallback.id], status: 'open' })}
        />
        <span>
          <b>{translate('flow.automatic')}</b>
          {` · ${translate('flow.assignedSoonArrives')}`}
        </span>
      </label>
      {intake ? (
        <div className="ticket-intake-auto">
          <label className="row">
            <span>{translate('flow.giveTo')}</span>
            <select className="input" aria-label={translate('flow.giveTo')} value={first} onChange={(event) => onChange({ ...intake, assigneeIds: [event.currentTarget.value] })}>
              {agents.length > 0 ? (
                <optgroup label={translate('flow.aiAgents')}>
                  {agents.map((p) => (
                    <option key={p.id} value={p.id}>{`🤖 ${p.name}`}</option>
                  ))}
                </optgroup>
              ) : null}
              {people.length > 0 ? (
                <optgroup label={translate('flow.people')}>
                  {people.map((p) => (
                    <option key={p.id} value={p.id}>
                      {p.name}
                    </option>
                  ))}
                </optgroup>
              ) : null}
            </select>
          </label>
          <label className="row">
            <span>{translate('flow.startsAs')}</span>
            <select className="input" aria-label={translate('flow.startsAs')} value={intake.status} onChange={(event) => onChange({ ...intake, status: event.currentTarget.value as TicketIntake['status'] })}>
              <option value="open">{translate('flow.assignedNotStarted')}</option>
              <option value="in_progress">{translate('flow.inProgress')}</option>
            </select>
          </label>
          {columns
            .filter((c) => (c.options ?? []).length > 0)
            .map((c) => (
              <label key={c.name} className="row">
                <span>{c.name}</span>
                <select className="input" aria-label={c.name} value={intake.fields?.[c.name] ?? ''} onChange={(event) => setField(c.name, event.currentTarget.value)}>
                  <option value="">—</option>
                  {(c.options ?? []).map((o) => (
                    <option key={o} value={o}>
                      {o}
                    </option>
                  ))}
                </select>
              </label>
            ))}
          {agentAssigned ? (
            <p className="small muted">
              {translate('flow.agentPicksUp')}
            </p>
          ) : null}
        </div>
      ) : null}
    </section>
  );
}
