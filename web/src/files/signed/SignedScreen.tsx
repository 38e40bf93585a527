import { translate } from '../../frame/i18n';
import { ScreenPage } from '../../frame/screens/ScreenPage';

/** The page of signed documents. */
export default function SignedScreen() {
  return <ScreenPage title={translate('nav.signed')} />;
}
