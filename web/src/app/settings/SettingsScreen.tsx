import { useClientStore } from '../../core/store/clientStore';
import { translate, useLanguage } from '../../frame/i18n';
import { JoinByCodeRow, LinksAndReactions, MyCard, OrganizationRows, Shortcuts } from './AccountSections';
import { administeredOrgs } from './administered';
import { AppearanceSetting } from './AppearanceSetting';
import { LanguageSetting, TextSizeSetting } from './DeviceSettings';
import { InviteColleagueCard } from './InviteColleagueCard';
import { McpTokensSection } from './McpTokensSection';
import { BrowserNotificationSetting, NotificationSettings } from './NotificationSettings';
import { MailSection, MeetingsSection, WhatsAppSection } from './ProviderSections';
import { SessionsList } from './SessionsList';
import { SectionTitle } from './SettingsRows';
import { StorageUsage } from './StorageUsage';
import './settings.css';

/** The settings page: one column of sections, each row acting at once. */
export function SettingsScreen() {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const admin = administeredOrgs(data);
  const primary = admin.find((o) => o.id === data?.me.primaryOrgId);
  return (
    <div className="page settings-page">
      <div className="page-narrow list">
        <h1>{translate('nav.you')}</h1>
        <Shortcuts />
        <MyCard />
        <JoinByCodeRow />
        <OrganizationRows />
        <LinksAndReactions />
        <MailSection />
        <WhatsAppSection />
        <MeetingsSection />
        <SectionTitle>{translate('notif.title')}</SectionTitle>
        <NotificationSettings />
        <BrowserNotificationSetting />
        <SectionTitle>{translate('text.title')}</SectionTitle>
        <TextSizeSetting />
        <SectionTitle>{translate('settings.language')}</SectionTitle>
        <LanguageSetting />
        <SectionTitle>{translate('theme.title')}</SectionTitle>
        <AppearanceSetting />
        {primary ? (
          <>
            <SectionTitle>{translate('settings.team')}</SectionTitle>
            <InviteColleagueCard orgId={primary.id} orgName={primary.name} />
          </>
        ) : null}
        <SectionTitle>{translate('storage.title')}</SectionTitle>
        <StorageUsage adminOrgs={admin.map((o) => ({ id: o.id, name: o.name }))} />
        <McpTokensSection />
        <SectionTitle>{translate('settings.devices')}</SectionTitle>
        <SessionsList />
        <p className="hint">{translate('settings.platforms')}</p>
      </div>
    </div>
  );
}
