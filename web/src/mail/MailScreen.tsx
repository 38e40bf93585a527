import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of shared mail. */
export function MailScreen() {
  return <ScreenPage title={translate('nav.mail')} />;
}
