import { useEffect, useState, type FormEvent, type ReactNode } from 'react';
import { errorText, translate } from '../../frame/i18n';
import { getQueryParam, navigate, withBase } from '../../frame/router';
import { AppLink } from '../../frame/screens/ScreenPage';
import { ApiError } from '../../core/apiError';
import { isDesktop, platform } from '../../core/platform';
import { shellBridge } from '../../core/shellBridge';
import { clientStore } from '../../core/store/clientStore';
import './auth.css';

export type AuthMode = 'login' | 'signup';
type Provider = 'google' | 'microsoft';

interface OrgInvitationPreview {
  orgName: string;
  email?: string | null;
  valid: boolean;
  invitedByName?: string | null;
  groupNames?: string[];
}

interface Form {
  name: string;
  email: string;
  password: string;
  orgName: string;
  title: string;
}

const EMPTY_FORM: Form = { name: '', email: '', password: '', orgName: '', title: '' };
const INVITE_NEXT = /^\/invite\/([^/?#]+)/;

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

function TextField(props: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  type?: string;
  autoComplete: string;
  required?: boolean;
  minLength?: number;
  placeholder?: string;
  hint?: string;
}) {
  return (
    <label className="field">
      <span>{props.label}</span>
      <input
        className="input"
        type={props.type ?? 'text'}
        value={props.value}
        onChange={(e) => props.onChange(e.target.value)}
        autoComplete={props.autoComplete}
        required={props.required}
        minLength={props.minLength}
        placeholder={props.placeholder}
      />
      {props.hint ? <small className="hint">{props.hint}</small> : null}
    </label>
  );
}

function AuthFrame({ children }: { children: ReactNode }) {
  return (
    <div className="auth">
      <div className="auth-card">{children}</div>
    </div>
  );
}

/** The sign-in and sign-up page; `after` is the page to open once signed in. */
export function AuthScreen({ mode, after }: { mode: AuthMode; after: string | null }) {
  const orgToken = mode === 'signup' ? getQueryParam('org') : null;
  const joining = !!orgToken;
  const [form, setForm] = useState<Form>(EMPTY_FORM);
  const [preview, setPreview] = useState<OrgInvitationPreview | null>(null);
  const [error, setError] = useState('');
  const [status, setStatus] = useState('');
  const [confirmation, setConfirmation] = useState<{ email: string; orgName?: string } | null>(null);
  const [busy, setBusy] = useState(false);
  const set = (field: keyof Form) => (value: string) => setForm((f) => ({ ...f, [field]: value }));

  useEffect(() => {
    let live = true;
    if (orgToken) {
      clientStore.previewOrgInvitation<OrgInvitationPreview>(orgToken).then(
        (p) => {
          if (!live) return;
          setPreview(p);
          if (p.email) setForm((f) => ({ ...f, email: p.email ?? '' }));
        },
        (err: unknown) => live && setError(errorText(err)),
      );
    } else {
      const invite = after ? INVITE_NEXT.exec(after) : null;
      if (invite) {
        let token: string;
        try {
          token = decodeURIComponent(invite[1]);
        } catch {
          return;
        }
        clientStore.previewInvitation(token).then(
          (p) => {
            if (live && p.email) setForm((f) => (f.email ? f : { ...f, email: p.email ?? '' }));
          },
          () => undefined,
        );
      }
    }
    return () => {
      live = false;
    };
  }, [orgToken, after]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setError('');
    try {
      if (mode === 'login') {
        await clientStore.login(form.email, form.password);
      } else {
        const orgName = form.orgName.trim();
        await clientStore.signup({
          name: form.name,
          email: form.email,
          password: form.password,
          ...(form.title ? { title: form.title } : {}),
          ...(orgToken ? { orgInviteToken: orgToken } : orgName ? { orgName } : {}),
        });
      }
      navigate(after ?? '/', true);
    } catch (err) {
      if (err instanceof ApiError && err.code === 'email_confirm_sent') {
        const details = (err.details ?? {}) as { email?: unknown; orgName?: unknown };
        setConfirmation({
          email: typeof details.email === 'string' ? details.email : form.email,
          orgName: typeof details.orgName === 'string' ? details.orgName : undefined,
        });
      } else {
        setError(errorText(err));
      }
    } finally {
      setBusy(false);
    }
  };

  const singleSignOn = async (provider: Provider) => {
    const company = form.orgName.trim();
    if (mode === 'signup' && !joining && !company) {
      setError(translate('auth.ssoNeedsCompany'));
      return;
    }
    setBusy(true);
    setError('');
    try {
      const url = await clientStore.ssoStartUrl(provider, {
        next: after ?? undefined,
        ...(orgToken ? { orgInviteToken: orgToken } : mode === 'signup' ? { orgName: company } : {}),
        ...(isDesktop ? { redirectScheme: 'tolmur' } : {}),
      });
      if (!isDesktop) {
        // The page leaves for the provider; the buttons stay disabled until it does.
        location.assign(url);
        return;
      }
      await shellBridge()?.invoke('plugin:opener|open_url', { url });
      setStatus(translate('auth.ssoInBrowser'));
      setBusy(false);
    } catch (err) {
      setError(errorText(err));
      setBusy(false);
    }
  };

  if (confirmation) {
    return (
      <AuthFrame>
        <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={180} height={78} />
        <h1 className="serif auth-title">{'📬 ' + translate('confirm.checkTitle')}</h1>
        <p>
          {confirmation.orgName
            ? translate('confirm.checkJoin', { email: confirmation.email, org: confirmation.orgName })
            : translate('confirm.checkCreate', { email: confirmation.email })}
        </p>
        <p className="hint">{translate('confirm.checkSpam')}</p>
        <button type="button" className="btn" onClick={() => setConfirmation(null)}>
          {translate('confirm.changeEmail')}
        </button>
      </AuthFrame>
    );
  }

  const inMobileShell = platform === 'ios' || platform === 'android';
  const nextQuery = after ? `?next=${encodeURIComponent(after)}` : '';
  const submitLabel = busy
    ? translate('common.wait')
    : mode === 'login'
      ? translate('auth.login')
      : joining
        ? translate('auth.signupJoin')
        : translate('auth.signup');
  const companyField = (required: boolean) => (
    <TextField
      label={translate('auth.company')}
      value={form.orgName}
      onChange={set('orgName')}
      autoComplete="organization"
      required={required}
      placeholder={translate('auth.companyPh')}
      hint={required ? undefined : translate('auth.companyHint')}
    />
  );

  return (
    <AuthFrame>
      <img src={withBase('/tolmur-logo-animado.svg')} alt="tolmur" width={220} height={96} />
      <p className="muted auth-tagline">{translate('brand.tagline')}</p>
      {joining && preview ? (
        <div className="card auth-joining">
          <strong>{translate('auth.joining', { org: preview.orgName })}</strong>
          {preview.valid ? (
            <span>{translate('auth.joiningBy', { name: preview.invitedByName ?? '' })}</span>
          ) : (
            <span className="error">{translate('auth.inviteInvalid')}</span>
          )}
          {preview.valid && preview.groupNames?.length ? (
            <span className="muted">{translate('auth.joiningGroups', { groups: preview.groupNames.join(', ') })}</span>
          ) : null}
        </div>
      ) : null}
      {inMobileShell ? null : (
        <div className="sso">
          {mode === 'signup' && !joining ? companyField(false) : null}
          <button type="button" className="btn sso-btn" disabled={busy} onClick={() => void singleSignOn('google')}>
            <GoogleLogo />
            {translate('auth.withGoogle')}
          </button>
          <button type="button" className="btn sso-btn" disabled={busy} onClick={() => void singleSignOn('microsoft')}>
            <MicrosoftLogo />
            {translate('auth.withMicrosoft')}
          </button>
          <div className="sso-or">{translate('auth.orEmail')}</div>
        </div>
      )}
      <form onSubmit={(e) => void submit(e)}>
        {mode === 'signup' ? (
          <TextField label={translate('auth.name')} value={form.name} onChange={set('name')} autoComplete="name" required />
        ) : null}
        {mode === 'signup' && !joining && platform !== 'web' ? companyField(true) : null}
        {mode === 'signup' ? (
          <TextField label={translate('auth.title')} value={form.title} onChange={set('title')} autoComplete="organization-title" />
        ) : null}
        <TextField
          label={translate('auth.email')}
          type="email"
          value={form.email}
          onChange={set('email')}
          autoComplete="email"
          required
        />
        <TextField
          label={translate('auth.password')}
          type="password"
          value={form.password}
          onChange={set('password')}
          autoComplete={mode === 'login' ? 'current-password' : 'new-password'}
          required
          minLength={mode === 'signup' ? 10 : 1}
          hint={mode === 'signup' ? translate('auth.passwordHint') : undefined}
        />
        {error ? (
          <p className="error" role="alert">
            {error}
          </p>
        ) : status ? (
          <p className="hint" role="status">
            {status}
          </p>
        ) : null}
        <button type="submit" className="btn primary" disabled={busy || (joining && preview?.valid === false)}>
          {submitLabel}
        </button>
      </form>
      <p className="auth-switch">
        {mode === 'login' ? translate('auth.noAccount') : translate('auth.haveAccount')}{' '}
        <AppLink to={(mode === 'login' ? '/signup' : '/login') + nextQuery}>
          {mode === 'login' ? translate('auth.createAccount') : translate('auth.login')}
        </AppLink>
      </p>
    </AuthFrame>
  );
}
