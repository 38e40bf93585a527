// The inside of the call window: tiles or the people list, who was rung and did not answer, the
// latest captions and the controls. The floating window shows it too, without the dock's extras.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Person } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { PersonAvatar } from '../frame/kit/Avatars';
import { personById } from '../frame/kit/lookups';
import { openOverlay } from '../frame/overlays';
import { AddToCallDialog, GuestLinkDialog, TranscriptConsentDialog, openAudioMenu } from './callDialogs';
import { loadEngine, showErrorToast, withEngine } from './callHooks';
import { callParticipantIds, callWaitingKey, pendingInvitees, tileBadges } from './callScreenRules';
import type { LiveCall } from './liveCallState';

const INVITE_REFRESH_MS = 5000;
const CAPTIONS_SHOWN = 4;

export interface CallPanelProps {
  v: LiveCall;
  compact: boolean;
  nameOf: (id: string) => string;
  /** Shown in a floating window: no invitees, transcription, audio, link, chat or adding. */
  pip: boolean;
  /** The chat toggle, when the call offers one. */
  chat?: { open: boolean; toggle: () => void } | null;
}

/** One camera or shared screen of the call, bound to its video element. */
export function CallTile({ tileId, label, local, screen }: { tileId: number; label: string; local?: boolean; screen?: boolean }) {
  const videoRef = useRef<HTMLVideoElement | null>(null);
  const bind = useCallback(
    (element: HTMLVideoElement | null) => {
      videoRef.current = element;
      void loadEngine().then((engine) => engine.bindTile(tileId, element));
    },
    [tileId],
  );
  // A shared screen is read best by itself, full screen.
  const fullScreen = () => void videoRef.current?.requestFullscreen?.().catch(() => undefined);
  return (
    <figure className={`call-tile${screen ? ' is-screen' : ''}`}>
      <video ref={bind} autoPlay playsInline muted={local || screen} onDoubleClick={screen ? fullScreen : undefined} />
      <figcaption>
        {label}
        {screen ? (
          <button type="button" className="icon-btn" title={translate('call.fullscreen')} aria-label={translate('call.fullscreen')} onClick={fullScreen}>
            ⛶
          </button>
        ) : null}
      </figcaption>
    </figure>
  );
}

function Badges({ camera, muted }: { camera: boolean; muted: boolean }) {
  return (
    <>
      {tileBadges(camera, muted).map((badge) => (
        <span key={badge.key} className="call-badge" title={translate(badge.key)} aria-label={translate(badge.key)}>
          {badge.icon}
        </span>
      ))}
    </>
  );
}

function InvitedList({ v, people }: { v: LiveCall; people: (id: string) => Person | null }) {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), INVITE_REFRESH_MS);
    return () => clearInterval(timer);
  }, []);
  const pending = pendingInvitees(v.call, now);
  if (!pending.length) return null;
  return (
    <ul className="call-invited">
      {pending.map(({ userId, noAnswer }) => (
        <li key={userId}>
          <PersonAvatar person={people(userId)} size={28} /> {people(userId)?.name ?? ''}{' '}
          <span className="muted">{translate(noAnswer ? 'call.inviteNoAnswer' : 'call.inviteRinging')}</span>
          {noAnswer ? (
            <button type="button" className="btn small" onClick={() => clientStore.inviteToCall(v.call.id, [userId]).catch(showErrorToast)}>
              {translate('call.ringAgain')}
            </button>
          ) : null}
        </li>
      ))}
    </ul>
  );
}

export function CallPanel({ v, compact, nameOf, pip, chat }: CallPanelProps) {
  const data = useClientStore((s) => s.data);
  const meId = data?.me.id ?? '';
  const people = (id: string) => (data ? personById(data, id) : null);
  const participants = callParticipantIds(v.call);
  const others = participants.filter((id) => id !== meId);
  const mutedOf = (id: string) => (id === meId ? v.muted : v.mutedUsers.includes(id));
  const cameraTiles = v.tiles.filter((t) => t.active && (!t.local || v.camera));
  const tileOf = (id: string) => cameraTiles.find((t) => (id === meId ? t.local : !t.local && t.userId === id));
  const captions = v.call.transcribing ? v.captions.slice(-CAPTIONS_SHOWN) : [];
  const mutedNow = v.muted;
  return (
    <div className={`call-panel${compact ? ' is-compact' : ''}`}>
      {v.call.transcribing ? <p className="call-status">{'⏺ '}{translate('call.transcribingAll')}</p> : null}
      {v.sharing ? <SharingNotice /> : null}
      {compact ? null : (
        <>
          {v.screens.map((screen) => (
            <CallTile key={screen.tileId} tileId={screen.tileId} screen label={`🖥️ ${translate('call.screenOf', { name: screen.userId ? nameOf(screen.userId) : '' })}`} />
          ))}
          {cameraTiles.length ? (
            <div className={`call-grid size-${Math.min(participants.length, 4)}`}>
              {participants.map((id) => {
                const tile = tileOf(id);
                const camera = !!tile;
                return (
                  <div key={id} className={`call-cell${id === meId ? ' is-local' : ''}${v.speaking.includes(id) ? ' is-speaking' : ''}`} data-participant={id}>
                    {tile ? <CallTile tileId={tile.tileId} local={tile.local} label={nameOf(id)} /> : <><PersonAvatar person={people(id)} size={56} /><span>{nameOf(id)}</span></>}
                    <Badges camera={camera} muted={mutedOf(id)} />
                  </div>
                );
              })}
            </div>
          ) : (
            <ul className="call-people">
              {participants.map((id) => (
                <li key={id} className={v.speaking.includes(id) ? 'is-speaking' : ''} data-participant={id}>
                  <PersonAvatar person={people(id)} size={44} /> {nameOf(id)}
                  {mutedOf(id) ? <span className="call-badge" title={translate('call.personMuted')} aria-label={translate('call.personMuted')}>🔇</span> : null}
                </li>
              ))}
              {others.length ? null : <li className="muted call-waiting">{translate(callWaitingKey(v.call, meId))}</li>}
            </ul>
          )}
          {pip ? null : <InvitedList v={v} people={people} />}
          {captions.length ? (
            <div className="call-captions" aria-live="polite">
              {captions.map((caption) => (
                <p key={caption.resultId} className={caption.partial ? 'is-partial' : ''}>
                  <strong>{caption.userId ? nameOf(caption.userId) || '·' : '·'}:</strong>{' '}
                  {caption.processing ? `⏳ ${translate('call.processing')}` : caption.text}
                </p>
              ))}
            </div>
          ) : null}
        </>
      )}
      <div className="call-controls">
        <button type="button" className="icon-btn" title={translate(mutedNow ? 'call.unmute' : 'call.mute')} aria-label={translate(mutedNow ? 'call.unmute' : 'call.mute')} onClick={() => void withEngine((engine) => engine.toggleMute())}>
          {mutedNow ? '🔇' : '🎙️'}
        </button>
        <button type="button" className="icon-btn" title={translate(v.camera ? 'call.cameraOff' : 'call.cameraOn')} aria-label={translate(v.camera ? 'call.cameraOff' : 'call.cameraOn')} onClick={() => void withEngine((engine) => engine.toggleCamera())}>
          {v.camera ? '🎥' : '📷'}
        </button>
        {pip ? null : (
          <button
            type="button"
            className="icon-btn"
            aria-pressed={!!v.call.transcribing}
            title={translate('call.transcript')}
            aria-label={translate('call.transcript')}
            onClick={() => (v.call.transcribing ? void withEngine((engine) => engine.setTranscription(false)) : openOverlay((close) => <TranscriptConsentDialog onClose={close} />))}
          >
            📝
          </button>
        )}
        <ShareScreenButton v={v} />
        {pip ? null : (
          <>
            <button type="button" className="icon-btn" title={translate('call.audioMenu')} aria-label={translate('call.audioMenu')} onClick={(event) => void openAudioMenu(event.currentTarget)}>
              🔊
            </button>
            <button type="button" className="icon-btn" title={translate('call.guestLink')} aria-label={translate('call.guestLink')} onClick={() => openOverlay((close) => <GuestLinkDialog call={v.call} onClose={close} />)}>
              🔗
            </button>
            {chat ? (
              <button type="button" className="icon-btn" aria-pressed={chat.open} title={translate(chat.open ? 'call.chatClose' : 'call.chat')} aria-label={translate(chat.open ? 'call.chatClose' : 'call.chat')} onClick={chat.toggle}>
                💬
              </button>
            ) : null}
            <button type="button" className="btn small call-add" title={translate('call.add')} onClick={() => openOverlay((close) => <AddToCallDialog call={v.call} onClose={close} />)}>
              {translate('call.addShort')}
            </button>
          </>
        )}
        <span className="grow" />
        <button type="button" className="btn small danger call-hangup" onClick={() => void withEngine((engine) => engine.hangUp())}>
          {translate('call.hangUp')}
        </button>
      </div>
      {v.error === 'no_camera' ? <p className="error">{translate('call.noCamera')}</p> : null}
    </div>
  );
}

/** Says that this page shares its screen, with the button that stops it. */
export function SharingNotice() {
  return (
    <p className="call-status">
      {'🖥️ '}
      {translate('call.sharingNow')}{' '}
      <button type="button" className="btn small" onClick={() => void withEngine((engine) => engine.stopScreenShare())}>
        {translate('call.shareStop')}
      </button>
    </p>
  );
}

export function ShareScreenButton({ v }: { v: LiveCall }) {
  const [can, setCan] = useState(false);
  useEffect(() => {
    void loadEngine().then((engine) => setCan(engine.canShareScreen()));
  }, []);
  if (!can) return null;
  const key = v.sharing ? 'call.shareStop' : 'call.shareScreen';
  return (
    <button
      type="button"
      className="icon-btn"
      aria-pressed={v.sharing}
      title={translate(key)}
      aria-label={translate(key)}
      onClick={() => void withEngine((engine) => (v.sharing ? engine.stopScreenShare() : engine.startScreenShare()))}
    >
      🖥️
    </button>
  );
}
