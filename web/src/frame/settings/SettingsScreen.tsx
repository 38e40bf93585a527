import { translate } from '../i18n';
import { ScreenPage } from '../screens/ScreenPage';
import { useClientStore } from '../../core/store/client-store';

/** The settings page. */
export function SettingsScreen() {
  const me = useClientStore((s) => s.data?.me);
  return (
    <ScreenPage title={translate('settings.title')}>
      {me ? (
        <p className="muted">
          {me.name}
          {me.email ? ` · ${me.email}` : ''}
        </p>
      ) : null}
    </ScreenPage>
  );
}
