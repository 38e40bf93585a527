import { translate } from '../../frame/i18n';
import { PublicPage } from '../../frame/screens/PublicPage';

/** The page by which a guest joins a call from its link, or a meeting room from its code. */
export default function GuestCallPage({ token, room }: { token?: string; room?: string }) {
  return <PublicPage title={translate('guest.title')} detail={room ?? token} />;
}
