import { translate } from '../../frame/i18n';
import { ScreenPage } from '../../frame/screens/ScreenPage';

/** The page of the pane grid. */
export function GridScreen() {
  return <ScreenPage title={translate('nav.grid')} />;
}
