// The single sign-on buttons: the page leaves for the provider, or inside the desktop shell the provider's
// page opens in the system browser and the deep link brings the session back.
import { errorText, translate } from '../../frame/i18n';
import { isDesktop } from '../../core/platform';
import { shellBridge } from '../../core/shellBridge';
import { clientStore } from '../../core/store/clientStore';
import type { AuthMode } from './AuthScreen';

type Provider = 'google' | 'microsoft';

function GoogleLogo() {
  return (
    <svg width="18" height="18" viewBox="0 0 48 48" aria-hidden="true">
      <path fill="#EA4335" d="M24 9.5c3.5 0 6.6 1.2 9.1 3.6l6.8-6.8C35.8 2.4 30.3 0 24 0 14.6 0 6.6 5.4 2.7 13.3l7.9 6.1C12.5 13.6 17.8 9.5 24 9.5z" />
      <path fill="#4285F4" d="M46.5 24.5c0-1.6-.1-3.1-.4-4.5H24v9h12.7c-.6 3-2.3 5.5-4.8 7.2l7.7 6c4.5-4.2 6.9-10.3 6.9-17.7z" />
      <path fill="#FBBC05" d="M10.6 28.6c-.5-1.4-.8-3-.8-4.6s.3-3.2.8-4.6l-7.9-6.1C1 16.6 0 20.2 0 24s1 7.4 2.7 10.7l7.9-6.1z" />
      <path fill="#34A853" d="M24 48c6.5 0 11.9-2.1 15.9-5.8l-7.7-6c-2.1 1.4-4.9 2.3-8.2 2.3-6.2 0-11.5-4.1-13.4-9.9l-7.9 6.1C6.6 42.6 14.6 48 24 48z" />
    </svg>
  );
}

function MicrosoftLogo() {
  return (
    <svg width="18" height="18" viewBox="0 0 22 22" aria-hidden="true">
      <rect width="10" height="10" fill="#F25022" />
      <rect x="12" width="10" height="10" fill="#7FBA00" />
      <rect y="12" width="10" height="10" fill="#00A4EF" />
      <rect x="12" y="12" width="10" height="10" fill="#FFB900" />
    </svg>
  );
}

interface SingleSignOnProps {
  mode: AuthMode;
  /** The invitation of the organization being joined, if any. */
  orgToken: string | null;
  /** The company typed on the sign-up form; a new organization needs one. */
  company: string;
  after: string | null;
  busy: boolean;
  onBusy: (busy: boolean) => void;
  onError: (text: string) => void;
  onStatus: (text: string) => void;
}

export function SingleSignOn({ mode, orgToken, company, after, busy, onBusy, onError, onStatus }: SingleSignOnProps) {
  const start = async (provider: Provider) => {
    const orgName = company.trim();
    if (mode === 'signup' && !orgToken && !orgName) {
      onError(translate('auth.ssoNeedsCompany'));
      return;
    }
    onBusy(true);
    onError('');
    try {
      const url = await clientStore.ssoStartUrl(provider, {
        next: after ?? undefined,
        ...(orgToken ? { orgInviteToken: orgToken } : mode === 'signup' ? { orgName } : {}),
        ...(isDesktop ? { redirectScheme: 'tolmur' } : {}),
      });
      if (!isDesktop) {
        // The page leaves for the provider; the buttons stay disabled until it does.
        location.assign(url);
        return;
      }
      await shellBridge()?.invoke('plugin:opener|open_url', { url });
      onStatus(translate('auth.ssoInBrowser'));
      onBusy(false);
    } catch (err) {
      onError(errorText(err));
      onBusy(false);
    }
  };
  return (
    <>
      <button type="button" className="btn sso-btn" disabled={busy} onClick={() => void start('google')}>
        <GoogleLogo />
        {translate('auth.withGoogle')}
      </button>
      <button type="button" className="btn sso-btn" disabled={busy} onClick={() => void start('microsoft')}>
        <MicrosoftLogo />
        {translate('auth.withMicrosoft')}
      </button>
    </>
  );
}
