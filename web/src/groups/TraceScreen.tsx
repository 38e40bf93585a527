import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of the trace. */
export function TraceScreen() {
  return <ScreenPage title={translate('nav.trazo')} />;
}
