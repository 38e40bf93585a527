// The page by which someone without an account joins a call from its guest link, or a meeting room
// from its code. Its requests are public: no session, no cookies.
import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import type { ApiError } from '../../core/apiError';
import { absoluteUrl } from '../../core/helpers';
import { readPublicAnswer } from '../../core/publicAnswer';
import { errorText, translate } from '../../frame/i18n';
import { readKey, writeKey } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { withBase } from '../../frame/router';
import { loadEngine, useCurrentCall } from '../callHooks';
import { GuestCallStage } from './GuestCallStage';
import '../callPages.css';

const NAME_KEY = 'tolmur:guest-name';
const NAME_MAX = 60;

export interface GuestInformation {
  title: string | null;
  hostName: string;
  orgName: string | null;
  active: boolean;
  kind: 'audio' | 'video';
}

type Loaded = { info: GuestInformation } | { invalid: true } | { error: string };

/** The information of a call link or a room; 404 and 410 mean the link no longer works. */
export async function loadGuestInformation(target: { token?: string; room?: string }): Promise<GuestInformation> {
  const path = target.room ? `/rooms/${encodeURIComponent(target.room)}` : `/call-links/${encodeURIComponent(target.token ?? '')}`;
  const response = await fetch(absoluteUrl(`/api/v1${path}`), { headers: { 'x-brondix-client': 'web' }, credentials: 'omit' });
  return readPublicAnswer<GuestInformation>(response);
}

const readName = () => readKey(NAME_KEY) ?? '';

export default function GuestCall({ token, room }: { token?: string; room?: string }) {
  const live = useCurrentCall();
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [name, setName] = useState(readName);
  const [joining, setJoining] = useState(false);
  const [ending, setEnding] = useState<'left' | 'ended' | null>(null);
  const wasIn = useRef(false);
  const leaving = useRef(false);

  const load = useCallback(() => {
    loadGuestInformation({ token, room }).then(
      (info) => setLoaded({ info }),
      (failure: unknown) => {
        const status = (failure as Partial<ApiError>).status;
        setLoaded(status === 404 || status === 410 ? { invalid: true } : { error: errorText(failure) });
      },
    );
  }, [token, room]);
  useEffect(load, [load]);

  const inCall = live !== null && live.phase !== 'ended';
  useEffect(() => {
    if (inCall) {
      wasIn.current = true;
      return;
    }
    if (!wasIn.current) return;
    wasIn.current = false;
    setEnding(leaving.current ? 'left' : 'ended');
    leaving.current = false;
  }, [inCall]);

  const join = (video: boolean) => {
    const trimmed = name.trim();
    if (!trimmed || joining) return;
    writeKey(NAME_KEY, trimmed);
    setEnding(null);
    setJoining(true);
    loadEngine()
      .then((engine) => (room ? engine.joinRoomAsGuest(room, trimmed, video) : engine.joinAsGuest(token ?? '', trimmed, video)))
      .catch((failure: unknown) => {
        showToast(errorText(failure));
        // The call may have ended or the link been revoked meanwhile.
        load();
      })
      .finally(() => setJoining(false));
  };

  const leave = () => {
    leaving.current = true;
    void loadEngine().then((engine) => engine.hangUp());
  };

  if (inCall) {
    return (
      <div className="guest-page">
        <GuestCallStage onLeave={leave} />
      </div>
    );
  }

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if ('info' in (loaded ?? {})) join((loaded as { info: GuestInformation }).info.kind === 'video');
  };

  const info = loaded && 'info' in loaded ? loaded.info : null;
  return (
    <div className="auth guest-page">
      <div className="auth-card guest-card">
        <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={140} height={61} />
        {ending ? <p className="guest-ending">{translate(ending === 'left' ? 'guest.left' : 'guest.ended')}</p> : null}
        <h1 className="serif">{info?.title || translate('guest.title')}</h1>
        {loaded === null ? <p className="muted">{translate('common.loading')}</p> : null}
        {loaded && 'invalid' in loaded ? <p className="error">{translate('guest.invalid')}</p> : null}
        {loaded && 'error' in loaded ? <p className="error">{loaded.error}</p> : null}
        {loaded && 'info' in loaded ? (
          <>
            <p className="muted">
              {loaded.info.orgName
                ? translate('guest.byOrg', { host: loaded.info.hostName, org: loaded.info.orgName })
                : translate('guest.by', { host: loaded.info.hostName })}
            </p>
            {loaded.info.active ? (
              <form className="guest-form" onSubmit={submit}>
                <input
                  className="input"
                  value={name}
                  maxLength={NAME_MAX}
                  autoComplete="name"
                  placeholder={translate('guest.namePh')}
                  aria-label={translate('guest.namePh')}
                  onChange={(event) => setName(event.target.value)}
                />
                <div className="row">
                  <button type="button" className="btn" disabled={joining || !name.trim()} onClick={() => join(false)}>
                    {'📞 '}
                    {translate('guest.joinAudio')}
                  </button>
                  <button type="button" className="btn primary" disabled={joining || !name.trim()} onClick={() => join(true)}>
                    {'🎥 '}
                    {translate('guest.joinVideo')}
                  </button>
                </div>
                <p className="muted">{translate('guest.privacy')}</p>
              </form>
            ) : (
              <>
                <p>{translate('guest.notLive')}</p>
                <button type="button" className="btn" onClick={load}>
                  {translate('guest.rejoin')}
                </button>
              </>
            )}
          </>
        ) : null}
      </div>
      <p className="muted">{translate('guest.powered')}</p>
    </div>
  );
}
