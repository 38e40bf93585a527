import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of the route `alerts`. */
export function AlertsScreen() {
  return <ScreenPage title={translate('nav.alerts')} />;
}
