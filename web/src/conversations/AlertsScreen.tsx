import { useEffect, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { byLanguage, errorText, translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { ReminderRow, useKnownReminders, useTicking } from './reminders';
import './conversation.css';

type Filter = 'all' | 'due' | 'upcoming';

/** Every open reminder in one place, due and upcoming apart. */
export function AlertsScreen() {
  const [error, setError] = useState<string | null>(null);
  const [filter, setFilter] = useState<Filter>('all');
  const now = useTicking();
  const open = useKnownReminders();
  useEffect(() => {
    const asked = clientStore.getSessionIdentity();
    clientStore.loadReminders().catch((e: unknown) => {
      if (asked === clientStore.getSessionIdentity()) setError(errorText(e));
    });
  }, []);
  const shown = open.filter((r) => filter === 'all' || (filter === 'due') === Date.parse(r.remindAt) <= now);
  const filters: [Filter, string][] = [
    ['all', byLanguage('Todos', 'All')],
    ['due', byLanguage('Por atender', 'Due')],
    ['upcoming', byLanguage('Próximos', 'Upcoming')],
  ];
  return (
    <ScreenPage title={translate('nav.alerts')}>
      <p className="hint">{byLanguage('Abre, pospón o completa tus recordatorios en un solo lugar.', 'Open, snooze or complete your reminders in one place.')}</p>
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
