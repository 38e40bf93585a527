import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of saved links. */
export function SavedLinksScreen() {
  return <ScreenPage title={translate('nav.saved')} />;
}
