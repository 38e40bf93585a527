import { translate, useLanguage } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { openEventEditor } from './calendar/eventOpeners';
import { TodayEvents } from './calendar/EventLists';
import { LinksPanel } from './LinksPanel';

/** The page of the calendar: my links, today's meetings and a new one. */
export function AgendaScreen() {
  useLanguage();
  return (
    <ScreenPage
      title={translate('nav.agenda')}
      actions={
        <button type="button" className="btn primary" onClick={() => openEventEditor()}>
          {translate('cal.new')}
        </button>
      }
    >
      <LinksPanel />
      <TodayEvents />
    </ScreenPage>
  );
}
