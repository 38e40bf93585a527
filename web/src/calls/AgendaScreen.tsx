import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of the calendar. */
export function AgendaScreen() {
  return <ScreenPage title={translate('nav.agenda')} />;
}
