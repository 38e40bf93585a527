import { useEffect, useState, type FormEvent } from 'react';
import { errorText, translate } from '../../frame/i18n';
import { MovingMark } from '../../frame/motion';
import { getQueryParam, navigate } from '../../frame/router';
import { AppLink } from '../../frame/screens/ScreenPage';
import { ApiError } from '../../core/apiError';
import { platform } from '../../core/platform';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { AuthFrame, TextField } from './authKit';
import { SignupConfirmation, type PendingConfirmation } from './SignupConfirmation';
import { SingleSignOn } from './SingleSignOn';
import './auth.css';

export type AuthMode = 'login' | 'signup';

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

/** The sign-in and sign-up page; `after` is the page to open once signed in. */
export function AuthScreen({ mode, after }: { mode: AuthMode; after: string | null }) {
  const orgToken = mode === 'signup' ? getQueryParam('org') : null;
  const joining = !!orgToken;
  const [form, setForm] = useState<Form>(EMPTY_FORM);
  const [preview, setPreview] = useState<OrgInvitationPreview | null>(null);
  const [error, setError] = useState('');
  const [status, setStatus] = useState('');
  const [confirmation, setConfirmation] = useState<PendingConfirmation | null>(null);
  const [busy, setBusy] = useState(false);
  // What ended the last session, until the user acts on this page.
  const startError = useClientStore((s) => s.startError);
  const unsentKept = useClientStore((s) => s.unsentKept);
  const shownError = error || (startError && !busy ? errorText(startError) : '');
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

  if (confirmation) return <SignupConfirmation confirmation={confirmation} onChangeEmail={() => setConfirmation(null)} />;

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
      <MovingMark mark="/tolmur-logo" alt="tolmur" width={220} height={96} />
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
          <SingleSignOn
            mode={mode}
            orgToken={orgToken}
            company={form.orgName}
            after={after}
            busy={busy}
            onBusy={setBusy}
            onError={setError}
            onStatus={setStatus}
          />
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
        {shownError ? (
          <p className="error" role="alert">
            {shownError}
          </p>
        ) : status ? (
          <p className="hint" role="status">
            {status}
          </p>
        ) : null}
        {unsentKept ? <p className="hint auth-unsent">{translate('auth.unsentKept')}</p> : null}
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
