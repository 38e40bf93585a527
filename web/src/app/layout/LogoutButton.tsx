import { clientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import { navigate } from '../../frame/router';

/** Ends the session; the store ends it locally whatever the service answers, so this always lands on /login. */
export async function signOut(): Promise<void> {
  try {
    await clientStore.logout();
  } catch {
    // Nothing to tell: the session is over on this page either way.
  }
  navigate('/login', true);
}

export function LogoutButton() {
  return (
    <button type="button" className="btn" onClick={() => void signOut()}>
      {translate('settings.logout')}
    </button>
  );
}
