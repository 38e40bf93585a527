import { translate } from '../../frame/i18n';
import type { Route } from '../../frame/router';
import { PublicPage } from '../../frame/screens/PublicPage';

/** The booking site: its home, one person's booking page, or the page that manages a booking. */
export default function BookingPages({ route }: { route: Route }) {
  if (route.name === 'booking') return <PublicPage title={translate('bk.homeTitle')} detail={route.slug} />;
  if (route.name === 'bookingManage') return <PublicPage title={translate('bk.manageTitle')} />;
  return <PublicPage title={translate('bk.homeTitle')} />;
}
