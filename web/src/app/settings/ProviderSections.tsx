// Rows of the outside services on the settings page: mail, WhatsApp and meeting accounts.
import { MeetingConnections } from '../../calls/MeetingConnections';
import { useClientStore } from '../../core/store/clientStore';
import { MailProviderIcon } from '../../mail/ProviderIcons';
import { translate } from '../../frame/i18n';
import { navigate } from '../../frame/router';
import { SectionTitle, SettingsRow } from './SettingsRows';

export function MailSection() {
  const mail = useClientStore((s) => s.data?.features?.mail === true);
  if (!mail) return null;
  return (
    <>
      <SectionTitle>{translate('mail.title')}</SectionTitle>
      <SettingsRow
        icon={
          <>
            <MailProviderIcon provider="google" size={20} />
            <MailProviderIcon provider="microsoft" size={20} />
          </>
        }
        title={translate('mail.settingsRow')}
        line={translate('mail.settingsHint')}
        onClick={() => navigate('/correo')}
      />
    </>
  );
}

export function WhatsAppSection() {
  return (
    <>
      <SectionTitle>{translate('settings.whatsapp')}</SectionTitle>
      <SettingsRow icon="✆" title={translate('wa.connect').replace(/^＋ /, '')} line={translate('settings.whatsappHint')} onClick={() => navigate('/whatsapp')} />
    </>
  );
}

export function MeetingsSection() {
  return (
    <>
      <SectionTitle>{translate('meet.settingsTitle')}</SectionTitle>
      <MeetingConnections />
    </>
  );
}
