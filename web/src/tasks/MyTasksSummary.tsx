// The home card of the user's tasks: how far along they are and what needs attention, from the report
// kept current by the tasks the store holds.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Issue } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { localDateKey } from '../core/calendarKeys';
import { mergeReportTasks, taskStats } from './taskReport';
import './tasks.css';
import { sessionGuard } from '../frame/kit';

interface Loaded {
  userId: string;
  tasks: Issue[];
}

/** The ids of tasks that left the store while the card was shown, and forgotten once they come back. */
function useHiddenIds(issues: Readonly<Record<string, Issue>>): ReadonlySet<string> {
  const previous = useRef(issues);
  const [hidden, setHidden] = useState<ReadonlySet<string>>(new Set());
  useEffect(() => {
    const before = previous.current;
    previous.current = issues;
    if (before === issues) return;
    setHidden((held) => {
      const next = new Set([...held].filter((id) => !issues[id]));
      for (const id of Object.keys(before)) if (!issues[id]) next.add(id);
      return next.size === held.size && [...next].every((id) => held.has(id)) ? held : next;
    });
  }, [issues]);
  return hidden;
}

export function MyTasksSummary() {
  useLanguage();
  const me = useClientStore((s) => s.data?.me.id ?? null);
  const issues = useClientStore((s) => s.issues);
  const hidden = useHiddenIds(issues);
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [failed, setFailed] = useState(false);

  const load = useCallback(() => {
    const sameSession = sessionGuard();
    const userId = clientStore.getState().data?.me.id;
    if (!userId) return;
    setFailed(false);
    clientStore.issueReport().then(
      (tasks) => sameSession() && setLoaded({ userId, tasks }),
      () => sameSession() && setFailed(true),
    );
  }, []);
  useEffect(load, [load, me]);

  const today = localDateKey();
  const current = loaded && loaded.userId === me ? loaded : null;
  const stats = useMemo(
    () => (current && me ? taskStats(mergeReportTasks(current.tasks, issues, hidden, me), today) : null),
    [current, issues, hidden, me, today],
  );
  const percent = stats && stats.total > 0 ? Math.round((stats.completed * 100) / stats.total) : 0;
  const counters: [string, keyof NonNullable<typeof stats>][] = [
    ['report.pending', 'pending'],
    ['report.important', 'important'],
    ['report.completed', 'completed'],
    ['report.overdue', 'overdue'],
  ];
  return (
    <div className="task-today card">
      <div className="task-today-top">
        <div
          className="task-ring"
          role="img"
          aria-label={stats ? `${stats.completed} ${translate('taskStats.of')} ${stats.total}` : translate('taskStats.calculating')}
          style={{ background: `conic-gradient(var(--accent, #5b5bd6) ${percent}%, var(--line, #e4e6eb) 0)` }}
        >
          <div className="task-ring-middle">
            <strong>{stats ? `${percent}%` : '…'}</strong>
            <span>{translate(stats ? 'taskStats.done' : 'taskStats.busy')}</span>
          </div>
        </div>
        <div className="task-today-counters">
          {counters.map(([key, field]) => (
            <div key={field} className="task-today-counter" data-counter={field}>
              <strong>{stats ? stats[field] : '—'}</strong>
              <span>{translate(key)}</span>
            </div>
          ))}
        </div>
      </div>
      {stats ? (
        <>
          <p className="muted task-today-line">
            {[
              `${stats.today} ${translate('taskStats.dueToday')}`,
              `${stats.inProgress} ${translate('taskStats.inProgress')}`,
              `${stats.waiting} ${translate('taskStats.waiting')}`,
            ].join(' · ')}
          </p>
          <p className="muted task-today-hint">{translate('taskStats.importantHint')}</p>
        </>
      ) : null}
      {failed ? (
        <p className="error-line" role="alert">
          {`${translate('taskStats.failed')} `}
          <button type="button" className="link-btn" onClick={load}>
            {translate('taskStats.retry')}
          </button>
        </p>
      ) : null}
    </div>
  );
}
