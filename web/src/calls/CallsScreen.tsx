import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of the call history. */
export function CallsScreen() {
  return <ScreenPage title={translate('nav.calls')} />;
}
