import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The drive: the user's files, or those of the conversation or workspace named in the query. */
export function FilesScreen() {
  return <ScreenPage title={translate('nav.files')} />;
}
