import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of the route `community`. */
export function CommunityScreen() {
  return <ScreenPage title={translate('nav.community')} />;
}
