// The devices of a call: microphones and speakers listed from the media session while connected (the
// browser's own list stands in for the microphones before) and chosen on it, and the video elements
// its tiles show in.
import { patchCall } from './liveCallState';
import type { MediaDevice, MediaSession } from './mediaSession';

const labelled = (devices: MediaDevice[]) => devices.map((d) => ({ deviceId: d.deviceId, label: d.label || d.deviceId }));

async function browserDevices(kind: MediaDeviceKind): Promise<MediaDevice[]> {
  const all = (await navigator.mediaDevices?.enumerateDevices()) ?? [];
  return all.filter((d) => d.kind === kind);
}

/** The device controls over the session `current` gives at each call. */
export function callDevices(current: () => MediaSession | null) {
  return {
    /** Microphones, from the session while connected; a failing list is empty. */
    async listAudioInputs(): Promise<MediaDevice[]> {
      const session = current();
      try {
        return labelled(session ? await session.listAudioInputs() : await browserDevices('audioinput'));
      } catch {
        return [];
      }
    },

    /** Speakers; empty without a session or where media elements cannot choose their output. */
    async listAudioOutputs(): Promise<MediaDevice[]> {
      const session = current();
      if (!session || !('setSinkId' in HTMLMediaElement.prototype)) return [];
      try {
        return labelled(await session.listAudioOutputs());
      } catch {
        return [];
      }
    },

    async chooseAudioInput(deviceId: string): Promise<void> {
      const session = current();
      if (!session) return;
      await session.startAudioInput(deviceId);
      patchCall({ audioInput: deviceId });
    },

    async chooseAudioOutput(deviceId: string): Promise<void> {
      const session = current();
      if (!session) return;
      await session.chooseAudioOutput(deviceId);
      patchCall({ audioOutput: deviceId });
    },

    /** Shows a tile in a video element; nothing when the element is absent. */
    bindTile(tileId: number, element: HTMLVideoElement | null | undefined): void {
      const session = current();
      if (element && session) session.bindVideoElement(tileId, element);
    },
  };
}
