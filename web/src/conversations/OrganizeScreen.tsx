import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of the route `organize`. */
export function OrganizeScreen() {
  return <ScreenPage title={translate('nav.organize')} />;
}
