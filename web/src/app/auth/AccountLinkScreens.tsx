// The pages opened from links sent to people: confirming a sign-up, accepting an invitation, and
// letting an outside AI assistant act for the user.
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { errorText, translate } from '../../frame/i18n';
import { navigate, withBase } from '../../frame/router';
import { InvitationSummary } from '../../groups/InvitationSummary';
import type { InvitationPreview } from '../../core/store/adminRequests';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import type { SignupConfirmationPreview } from '../../core/store/session';
import { initialGrant, McpPermissionsEditor, mcpPermissionsPayload, useWaAccounts, type McpGrant } from '../consent/mcpPermissions';
import './auth.css';
import { firstName } from '../../frame/kit';

function Card({ logo, maxWidth, children }: { logo: [number, number]; maxWidth?: number; children: ReactNode }) {
  return (
    <div className="auth">
      <div className="auth-card" style={maxWidth ? { maxWidth } : undefined}>
        <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={logo[0]} height={logo[1]} />
        {children}
      </div>
    </div>
  );
}

const ErrorLine = ({ text }: { text: string }) => (text ? <p className="error" role="alert">{text}</p> : null);

/** The page of a sign-up confirmation link. */
export function ConfirmSignupScreen({ token }: { token: string }) {
  const [preview, setPreview] = useState<SignupConfirmationPreview | null>(null);
  const [loadError, setLoadError] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    let live = true;
    clientStore.previewSignupConfirmation(token).then(
      (p) => live && setPreview(p),
      (e: unknown) => live && setLoadError(errorText(e)),
    );
    return () => {
      live = false;
    };
  }, [token]);

  const confirm = async () => {
    setBusy(true);
    setError('');
    try {
      await clientStore.confirmSignup(token);
      navigate('/', true);
    } catch (e) {
      setError(errorText(e));
      setBusy(false);
    }
  };

  if (loadError) {
    return (
      <Card logo={[180, 78]}>
        <ErrorLine text={loadError} />
        <button type="button" className="btn" onClick={() => navigate('/login', true)}>
          {translate('auth.backToLogin')}
        </button>
      </Card>
    );
  }
  if (!preview) {
    return (
      <Card logo={[180, 78]}>
        <p className="muted">{translate('common.wait')}</p>
      </Card>
    );
  }
  const org = preview.orgName ?? '';
  return (
    <Card logo={[180, 78]}>
      <h1 className="serif auth-title">{translate('confirm.hi', { name: firstName(preview.name) })}</h1>
      <p>{preview.joining && preview.orgName ? translate('confirm.join', { org }) : translate('confirm.create', { org })}</p>
      <p className="muted small">{preview.email}</p>
      <ErrorLine text={error} />
      <button type="button" className="btn primary" disabled={busy} onClick={confirm}>
        {translate('confirm.button')}
      </button>
    </Card>
  );
}

/** Where an accepted invitation leads: its first conversation, else its workspace, else home. */
export function acceptedPath(answer: { conversationIds?: string[]; workspaceId?: string | null }): string {
  const first = answer.conversationIds?.[0];
  if (first) return `/c/${first}`;
  if (answer.workspaceId) return `/w/${answer.workspaceId}`;
  return '/';
}

/** The page of an invitation link. */
export function InviteScreen({ token }: { token: string }) {
  const status = useClientStore((s) => s.status);
  const name = useClientStore((s) => s.data?.me.name ?? '');
  const [preview, setPreview] = useState<InvitationPreview | null>(null);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    let live = true;
    clientStore.previewInvitation(token).then(
      (p) => live && setPreview(p),
      (e: unknown) => live && setError(errorText(e)),
    );
    return () => {
      live = false;
    };
  }, [token]);

  const accept = async () => {
    setBusy(true);
    setError('');
    try {
      navigate(acceptedPath(await clientStore.acceptInvitation(token)), true);
    } catch (e) {
      setError(errorText(e));
      setBusy(false);
    }
  };

  if (!preview) {
    return (
      <Card logo={[190, 83]}>
        {error ? <ErrorLine text={error} /> : <p className="muted">{translate('common.loading')}</p>}
      </Card>
    );
  }
  const encoded = encodeURIComponent(token);
  const back = encodeURIComponent(`/invite/${encoded}`);
  return (
    <Card logo={[190, 83]}>
      <div className="muted small">{translate('invite.title')}</div>
      <InvitationSummary inv={preview} />
      {preview.email ? <p>{translate('invite.forEmail', { email: preview.email })}</p> : null}
      {!preview.valid ? <ErrorLine text={translate('invite.invalid')} /> : null}
      <ErrorLine text={error} />
      {preview.valid && status === 'ready' ? (
        <>
          <p>{translate('invite.as', { name })}</p>
          <button type="button" className="btn primary" disabled={busy} onClick={accept}>
            {translate(busy ? 'invite.accepting' : 'invite.accept')}
          </button>
        </>
      ) : null}
      {preview.valid && status === 'anonymous' ? (
        <>
          <button
            type="button"
            className="btn primary"
            onClick={() => navigate(preview.kind === 'org' ? `/signup?org=${encoded}` : `/signup?next=${back}`)}
          >
            {translate('auth.createAccount')}
          </button>
          <button type="button" className="btn" onClick={() => navigate(`/login?next=${back}`)}>
            {translate('invite.have')}
          </button>
        </>
      ) : null}
    </Card>
  );
}

interface AuthorizationRequest {
  clientId: string;
  redirectUri: string;
  state: string | null;
  codeChallenge: string;
  codeChallengeMethod: string;
  scope: string | null;
}

/** The authorization request of the page's query, or null when it is incomplete. */
export function readAuthorizationRequest(search: string): AuthorizationRequest | null {
  const q = new URLSearchParams(search);
  const request = {
    clientId: q.get('client_id') ?? '',
    redirectUri: q.get('redirect_uri') ?? '',
    state: q.get('state'),
    codeChallenge: q.get('code_challenge') ?? '',
    codeChallengeMethod: q.get('code_challenge_method') ?? '',
    scope: q.get('scope'),
  };
  const complete =
    q.get('response_type') === 'code' && request.clientId && request.redirectUri && request.codeChallenge && request.codeChallengeMethod === 'S256';
  return complete ? request : null;
}

interface McpClientInfo {
  name: string;
  redirectHost: string;
}

/** The consent page of an outside AI assistant. */
export function McpAuthorizeScreen() {
  const authRequest = useMemo(() => readAuthorizationRequest(location.search), []);
  const userName = useClientStore((s) => s.data?.me.name ?? '');
  const [grant, setGrant] = useState<McpGrant>(() => initialGrant(authRequest?.scope ?? null));
  const accounts = useWaAccounts();
  const [client, setClient] = useState<McpClientInfo | null>(null);
  const [loadError, setLoadError] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (!authRequest) return;
    let live = true;
    const query = `client_id=${encodeURIComponent(authRequest.clientId)}&redirect_uri=${encodeURIComponent(authRequest.redirectUri)}`;
    clientStore.request<McpClientInfo>(`/mcp-oauth/client?${query}`).then(
      (c) => live && setClient(c),
      (e: unknown) => live && setLoadError(errorText(e)),
    );
    return () => {
      live = false;
    };
  }, [authRequest]);

  if (!authRequest) {
    return (
      <Card logo={[110, 48]} maxWidth={440}>
        <h1 className="serif" style={{ fontSize: 22 }}>{translate('mcpAuth.titleGeneric')}</h1>
        <ErrorLine text={translate('mcpAuth.invalid')} />
      </Card>
    );
  }

  const finish = async (path: string, body: Record<string, unknown>) => {
    setBusy(true);
    setError('');
    try {
      const answer = await clientStore.request<{ redirect: string }>(path, { method: 'POST', json: body });
      location.assign(answer.redirect);
    } catch (e) {
      setError(errorText(e));
      setBusy(false);
    }
  };
  const base = { clientId: authRequest.clientId, redirectUri: authRequest.redirectUri };
  const allow = () =>
    finish('/mcp-oauth/approve', {
      ...base,
      ...(authRequest.state !== null ? { state: authRequest.state } : {}),
      codeChallenge: authRequest.codeChallenge,
      codeChallengeMethod: authRequest.codeChallengeMethod,
      ...mcpPermissionsPayload(grant, accounts ?? []),
    });
  // The refusal always names the request's state, null when it came without one.
  const deny = () => finish('/mcp-oauth/deny', { ...base, state: authRequest.state });

  return (
    <Card logo={[110, 48]} maxWidth={440}>
      <h1 className="serif" style={{ fontSize: 22 }}>
        {client ? translate('mcpAuth.title', { name: client.name }) : translate('mcpAuth.titleGeneric')}
      </h1>
      <ErrorLine text={loadError || error} />
      {client && !loadError ? (
        <>
          <p>{translate('mcpAuth.lead', { name: userName })}</p>
          <ul>
            <li>{translate('mcpAuth.can1')}</li>
            <li>{translate('mcpAuth.can2')}</li>
            <li>{translate('mcpAuth.can3')}</li>
          </ul>
          <McpPermissionsEditor value={grant} onChange={setGrant} accounts={accounts} />
          <p className="muted small">{translate('mcpAuth.only')}</p>
          <p className="muted small">{translate('mcpAuth.returnsTo', { host: client.redirectHost })}</p>
          <div className="row" style={{ display: 'flex', gap: 8 }}>
            <button type="button" className="btn" disabled={busy} onClick={deny}>
              {translate('mcpAuth.deny')}
            </button>
            <button type="button" className="btn primary" data-allow disabled={busy || grant.scopes.length === 0} onClick={allow}>
              {translate(busy ? 'common.wait' : 'mcpAuth.allow')}
            </button>
          </div>
        </>
      ) : null}
    </Card>
  );
}
