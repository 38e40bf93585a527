import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of personal notes. */
export function NotesScreen() {
  return <ScreenPage title={translate('nav.notes')} />;
}
