import { translate, useLanguage } from '../i18n';
import { ScreenPage } from '../screens/ScreenPage';
import { useClientStore } from '../../core/store/client-store';
import { AppearanceSetting } from './AppearanceSetting';
import { LanguageSetting, TextSizeSetting } from './DeviceSettings';
import { McpTokensSection } from './McpTokensSection';
import { SessionsList } from './SessionsList';

/** The settings page. */
export function SettingsScreen() {
  useLanguage();
  const me = useClientStore((s) => s.data?.me);
  return (
    <ScreenPage title={translate('settings.title')}>
      {me ? (
        <p className="muted">
          {me.name}
          {me.email ? ` · ${me.email}` : ''}
        </p>
      ) : null}
      <div className="eyebrow">{translate('text.title')}</div>
      <TextSizeSetting />
      <div className="eyebrow">{translate('settings.language')}</div>
      <LanguageSetting />
      <div className="eyebrow">{translate('theme.title')}</div>
      <AppearanceSetting />
      <McpTokensSection />
      <div className="eyebrow">{translate('settings.devices')}</div>
      <SessionsList />
    </ScreenPage>
  );
}
