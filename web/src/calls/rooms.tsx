// Meeting rooms: standing links that their owner enters whenever wanted and guests join by name.
import { useState } from 'react';
import type { Room } from '../core/store/callRequests';
import { clientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { copyText, linkOrigin } from '../frame/kit';
import { Modal, openOverlay, showToast } from '../frame/overlays';
import { currentCall } from './liveCallState';
import { callsSupported } from './callRules';
import { showErrorToast, withEngine } from './callHooks';

const TITLE_MAX = 120;
export const LINKS_EVENT = 'tolmur:links';

/** A room's or page's address for other people, whole even when the service answers a path. */
export function publicAddress(room: Pick<Room, 'url'>): string {
  return new URL(room.url, linkOrigin()).href;
}

export function copyAddress(url: string): void {
  void copyText(url).then((copied) => copied && showToast(translate('links.copied')));
}

/** Calls cannot work in this web view, or another call is live: nothing is created then. */
function refusedHere(): boolean {
  if (!callsSupported()) {
    showToast(translate('err.calls_unsupported'));
    return true;
  }
  const live = currentCall();
  if (live && live.phase !== 'ended') {
    showToast(translate('links.inCall'));
    return true;
  }
  return false;
}

export function enterRoom(roomId: string): Promise<void> {
  if (refusedHere()) return Promise.resolve();
  return withEngine((engine) => engine.startRoom(roomId));
}

export function NewRoomDialog({ onClose }: { onClose: () => void }) {
  const [title, setTitle] = useState('');
  const [busy, setBusy] = useState(false);
  const [room, setRoom] = useState<Room | null>(null);
  const create = () => {
    setBusy(true);
    clientStore.createRoom(title.trim()).then(
      (made) => {
        setRoom(made);
        window.dispatchEvent(new Event(LINKS_EVENT));
      },
      (failure: unknown) => {
        setBusy(false);
        showErrorToast(failure);
      },
    );
  };
  const heading = translate('links.newRoom').replace(/^＋\s*/, '');
  if (room) {
    const url = publicAddress(room);
    return (
      <Modal title={heading} onClose={onClose}>
        <p>
          <strong>{translate('links.roomCreated')}</strong>
        </p>
        <p className="muted">{translate('links.roomCreatedHint')}</p>
        <input className="input" readOnly value={url} aria-label={translate('links.title')} onFocus={(event) => event.currentTarget.select()} />
        <div className="row">
          <button type="button" className="btn small" onClick={() => copyAddress(url)}>
            {translate('links.copy')}
          </button>
          <button
            type="button"
            className="btn small primary"
            onClick={() => {
              onClose();
              void enterRoom(room.id);
            }}
          >
            {'🎥 '}
            {translate('links.startNow')}
          </button>
        </div>
      </Modal>
    );
  }
  return (
    <Modal title={heading} onClose={onClose}>
      <p className="muted">{translate('links.roomsHint')}</p>
      <input
        className="input"
        value={title}
        maxLength={TITLE_MAX}
        placeholder={translate('links.roomTitlePh')}
        aria-label={translate('links.roomTitlePh')}
        onChange={(event) => setTitle(event.target.value)}
      />
      <button type="button" className="btn primary" disabled={busy} onClick={create}>
        {translate('links.create')}
      </button>
    </Modal>
  );
}

export function openNewRoomDialog(): void {
  openOverlay((close) => <NewRoomDialog onClose={close} />);
}

/** An untitled room made, its address copied, and entered at once. */
export async function startInstantRoom(): Promise<void> {
  if (refusedHere()) return;
  let room: Room;
  try {
    room = await clientStore.createRoom('');
  } catch (failure) {
    showErrorToast(failure);
    return;
  }
  window.dispatchEvent(new Event(LINKS_EVENT));
  copyAddress(publicAddress(room));
  await withEngine((engine) => engine.startRoom(room.id));
}
