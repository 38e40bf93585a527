// A guest's view of the call: everyone's cell, my own first, shared screens and the controls.
import { useEffect, useState } from 'react';
import { translate } from '../../frame/i18n';
import { withBase } from '../../frame/router';
import { CallTile, ShareScreenButton, SharingNotice } from '../CallPanel';
import { loadEngine, useCurrentCall, withEngine } from '../callHooks';
import { callParticipantIds } from '../callScreenRules';

const initialOf = (name: string) => (name.trim()[0] ?? '?').toUpperCase();

function Avatar({ name }: { name: string }) {
  return (
    <span className="avatar guest-avatar" aria-hidden="true">
      {initialOf(name)}
    </span>
  );
}

export function GuestCallStage({ onLeave }: { onLeave: () => void }) {
  const v = useCurrentCall();
  const [me, setMe] = useState<string | null>(null);
  useEffect(() => {
    void loadEngine().then((engine) => setMe(engine.myGuestId()));
  }, [v?.call.id]);
  if (!v) return null;
  const participants = callParticipantIds(v.call);
  const others = participants.filter((id) => id !== me);
  const names = v.call.names ?? {};
  const myName = (me && names[me]) || translate('call.you');
  const ownTile = v.tiles.find((t) => t.local && t.active);
  const tileOf = (id: string) => v.tiles.find((t) => !t.local && t.active && t.userId === id);
  const toggleCamera = () => void withEngine((engine) => engine.toggleCamera());
  return (
    <div className="guest-stage">
      <header className="row">
        <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={92} height={40} />
        <span className="muted guest-status">
          {v.phase === 'connecting' ? translate('call.connecting') : `👥 ${participants.length}`}
          {v.phase !== 'connecting' && v.call.transcribing ? ` · ⏺ ${translate('call.transcribingAll')}` : ''}
        </span>
      </header>
      {v.sharing ? <SharingNotice /> : null}
      {v.screens.map((screen) => (
        <CallTile key={screen.tileId} tileId={screen.tileId} screen label={`🖥️ ${translate('call.screenOf', { name: screen.userId ? (names[screen.userId] ?? '') : '' })}`} />
      ))}
      <div className={`guest-grid size-${Math.min(Math.max(participants.length, 1), 4)}`}>
        <div className="guest-cell is-local" data-participant={me ?? ''}>
          {v.camera && ownTile ? <CallTile tileId={ownTile.tileId} local label={translate('call.you')} /> : <Avatar name={myName} />}
          <span className="guest-cell-name">
            {translate('call.you')}
            {v.muted ? ' 🔇' : ''}
          </span>
        </div>
        {others.map((id) => {
          const tile = tileOf(id);
          const name = names[id] ?? '';
          return (
            <div key={id} className={`guest-cell${v.speaking.includes(id) ? ' is-speaking' : ''}`} data-participant={id}>
              {tile ? <CallTile tileId={tile.tileId} label={name} /> : <Avatar name={name} />}
              <span className="guest-cell-name">
                {name}
                {v.mutedUsers.includes(id) ? ' 🔇' : ''}
              </span>
            </div>
          );
        })}
      </div>
      <div className="guest-controls">
        <button type="button" className="icon-btn" title={translate(v.muted ? 'call.unmute' : 'call.mute')} aria-label={translate(v.muted ? 'call.unmute' : 'call.mute')} onClick={() => void withEngine((engine) => engine.toggleMute())}>
          {v.muted ? '🔇' : '🎙️'}
        </button>
        <button type="button" className="icon-btn" title={translate(v.camera ? 'call.cameraOff' : 'call.cameraOn')} aria-label={translate(v.camera ? 'call.cameraOff' : 'call.cameraOn')} onClick={toggleCamera}>
          {v.camera ? '🎥' : '📷'}
        </button>
        <ShareScreenButton v={v} />
        <span className="grow" />
        <button type="button" className="btn small danger" onClick={onLeave}>
          {translate('call.hangUp')}
        </button>
      </div>
    </div>
  );
}
