import { useEffect, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { ReminderRow, useKnownReminders, useTicking } from './schedule/reminders';
import './view/conversation.css';
import { sessionGuard } from '../frame/kit';

type Filter = 'all' | 'due' | 'upcoming';

/** Every open reminder in one place, due and upcoming apart. */
export function AlertsScreen() {
  const [error, setError] = useState<string | null>(null);
  const [filter, setFilter] = useState<Filter>('all');
  const now = useTicking();
  const open = useKnownReminders();
  useEffect(() => {
    const sameSession = sessionGuard();
    clientStore.loadReminders().catch((e: unknown) => {
      if (sameSession()) setError(errorText(e));
    });
  }, []);
  const shown = open.filter((r) => filter === 'all' || (filter === 'due') === Date.parse(r.remindAt) <= now);
  const filters: [Filter, string][] = [
    ['all', translate('alerts.all')],
    ['due', translate('alerts.due')],
    ['upcoming', translate('alerts.upcoming')],
  ];
  return (
    <ScreenPage title={translate('nav.alerts')}>
      <p className="hint">{translate('alerts.openSnoozeComplete')}</p>
      <div className="row rem-filters" role="tablist">
        {filters.map(([key, label]) => (
          <button key={key} type="button" role="tab" aria-selected={filter === key} className={`chip${filter === key ? ' is-on' : ''}`} onClick={() => setFilter(key)}>
            {label}
          </button>
        ))}
      </div>
      {error ? <p className="error">{error}</p> : null}
      {shown.length === 0 ? <p className="empty">{translate('rem.empty')}</p> : shown.map((r) => <ReminderRow key={r.id} r={r} now={now} />)}
    </ScreenPage>
  );
}
