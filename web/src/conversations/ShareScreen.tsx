import { translate } from '../frame/i18n';
import { getQueryParam } from '../frame/router';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** What another app shared with tolmur, as the share target hands it over in the query. */
export function ShareScreen() {
  const shared = ['title', 'text', 'url']
    .map((name) => getQueryParam(name))
    .filter((value): value is string => !!value)
    .join('\n');
  return (
    <ScreenPage title={translate('share.header')}>
      {shared ? <p className="card share-text">{shared}</p> : <p className="empty">{translate('share.empty')}</p>}
    </ScreenPage>
  );
}
