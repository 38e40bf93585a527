import { describe, expect, it, vi } from 'vitest';
import { errorText, setLanguage, translate } from '../frame/i18n';
import type { MediaTile } from './mediaSession';
import { call, callEngineTests, devices, failure, lastSession, load, media, openFakeSession, type EngineTest } from './testing/callEngineKit';

vi.mock('./chimeSession', () => ({ openChimeSession: openFakeSession }));

callEngineTests();

describe('the microphone probe', () => {
  it('retries without the camera and connects audio-only when there is no camera', async () => {
    const { engine } = await load();
    devices.getUserMedia.mockRejectedValueOnce(failure('NotFoundError'));
    media.prepare = (s) => (s.videoInputs = []);
    await engine.startCall('c1', 'video');
    expect(devices.getUserMedia.mock.calls.map(([c]) => c)).toEqual([{ audio: true, video: true }, { audio: true, video: false }]);
    expect(engine.currentCall()).toMatchObject({ camera: false, error: 'no_camera' });
    lastSession().videoInputs = [{ deviceId: 'cam-9', label: 'Late cam' }];
    await engine.toggleCamera();
    expect(engine.currentCall()).toMatchObject({ camera: true, error: null });
  });

  it.each<[string, Error, string, string]>([
    ['a refusal', failure('NotAllowedError', 'Permission denied'), 'prompt', 'mic_denied'],
    ['a refusal the browser itself allows', failure('NotAllowedError', 'Permission denied'), 'granted', 'mic_blocked_os'],
    ['a missing device', failure('NotFoundError', 'Requested device not found'), 'prompt', 'mic_missing'],
  ])('fails on %s with its code and keeps the message', async (_name, error, permission, code) => {
    const { engine, store } = await load();
    devices.getUserMedia.mockRejectedValue(error);
    Object.defineProperty(navigator, 'permissions', { value: { query: async () => ({ state: permission }) }, configurable: true });
    await expect(engine.joinCall('k1', false)).rejects.toMatchObject({ code });
    expect(engine.lastError).toBe(error.message);
    expect(store.joinCall).not.toHaveBeenCalled();
  });

  it('fails with mic_denied where the browser has no media devices', async () => {
    const { engine } = await load();
    Object.defineProperty(navigator, 'mediaDevices', { value: undefined, configurable: true });
    await expect(engine.startCall('c1', 'audio')).rejects.toMatchObject({ code: 'mic_denied' });
  });
});

describe('what the user reads of a failure', () => {
  type Engine = EngineTest['engine'];
  const refuse = (name: string, message: string, permission = 'prompt') => (engine: Engine) => {
    devices.getUserMedia.mockRejectedValue(failure(name, message));
    Object.defineProperty(navigator, 'permissions', { value: { query: async () => ({ state: permission }) }, configurable: true });
    return engine.joinCall('k1', false);
  };
  it.each<[string, (engine: Engine, store: EngineTest['store']) => Promise<unknown>, string, string]>([
    ['a refused microphone', refuse('NotAllowedError', 'Permission denied'), 'El navegador no dio permiso al micrófono. Actívalo en el candado de la barra de direcciones.', 'The browser blocked the microphone. Allow it from the lock icon in the address bar.'],
    ['a missing microphone', refuse('NotFoundError', 'Requested device not found'), 'No encontré un micrófono. Conecta uno (o unos audífonos con micrófono) e intenta de nuevo.', 'No microphone found. Plug one in (or headphones with a mic) and try again.'],
    ['a busy microphone', refuse('NotReadableError', 'Could not start audio source'), 'Otra aplicación está usando el micrófono o la cámara (Teams, Zoom, Meet…). Ciérrala e intenta de nuevo.', 'Another app is using the microphone or camera (Teams, Zoom, Meet…). Close it and try again.'],
    ['a microphone the system blocks', refuse('NotAllowedError', 'Permission denied', 'granted'), 'err.mic_blocked_os', 'err.mic_blocked_os'],
    ['a join answer without attendee', (engine, store) => {
      store.startCall.mockResolvedValue({ call: call('k1', 'c1'), meeting: {}, attendee: {} });
      return engine.startCall('c1', 'audio');
    }, 'No se pudo conectar la llamada. Intenta de nuevo.', 'The call could not connect. Try again.'],
    ['a failed screen share', async (engine) => {
      await engine.startCall('c1', 'audio');
      lastSession().fail.startScreenShare = failure('NotReadableError', 'Could not start video source');
      return engine.startScreenShare();
    }, 'No se pudo compartir la pantalla. Revisa el permiso de grabación de pantalla del sistema.', 'Could not share the screen. Check the system screen recording permission.'],
    ['no WebRTC', (engine) => {
      vi.stubGlobal('RTCPeerConnection', undefined);
      return engine.startCall('c1', 'audio');
    }, 'err.calls_unsupported', 'err.calls_unsupported'],
  ])('shows the dictionary text of %s in Spanish and in English', async (_name, fail, es, en) => {
    const { engine, store } = await load();
    const error = await fail(engine, store).then(() => null, (e: unknown) => e);
    for (const [language, text] of [['es', es], ['en', en]] as const) {
      setLanguage(language);
      expect(errorText(error)).toBe(text.startsWith('err.') ? translate(text) : text);
    }
    setLanguage('es');
  });
});

describe('people, tiles and devices', () => {
  const tile = (fields: Partial<MediaTile>): MediaTile => ({
    tileId: 1, localTile: false, isContent: false, boundAttendeeId: 'a', boundExternalUserId: null, active: true, ...fields,
  });

  it('lists remote screens apart from cameras and never my own share', async () => {
    const { engine } = await load();
    await engine.startCall('c1', 'video');
    const report = lastSession().observer!;
    report.tileUpdated(tile({ tileId: null }));
    report.tileUpdated(tile({ tileId: 1, localTile: true, boundAttendeeId: 'att-k-c1', boundExternalUserId: 'u1#web' }));
    report.tileUpdated(tile({ tileId: 2, boundAttendeeId: 'b', boundExternalUserId: 'u2#x', active: false }));
    report.tileUpdated(tile({ tileId: 2, boundAttendeeId: 'b', boundExternalUserId: 'u2#x' }));
    report.tileUpdated(tile({ tileId: 3, isContent: true, boundAttendeeId: 'att-k-c1#content' }));
    report.tileUpdated(tile({ tileId: 4, isContent: true, boundAttendeeId: 'c#content', boundExternalUserId: 'guest:g1#content' }));
    expect(engine.currentCall()).toMatchObject({
      tiles: [{ tileId: 1, local: true, userId: 'u1', active: true }, { tileId: 2, local: false, userId: 'u2', active: true }],
      screens: [{ tileId: 4, local: false, userId: 'guest:g1', active: true }],
    });
    report.tileRemoved(2);
    report.tileRemoved(4);
    expect(engine.currentCall()).toMatchObject({ tiles: [{ tileId: 1 }], screens: [] });
    await engine.toggleCamera();
    expect(engine.currentCall()).toMatchObject({ camera: false, tiles: [] });
  });

  it('counts a person as muted when every device of theirs is, and ranks speakers', async () => {
    const { engine } = await load();
    await engine.startCall('c1', 'audio');
    const session = lastSession();
    session.observer!.presence('a1', true, 'u2#phone');
    session.observer!.presence('a2', true, 'u2#web');
    session.observer!.presence('a3', true, 'guest:g1#x');
    session.volume.get('a1')!(true);
    session.volume.get('a3')!(true);
    session.volume.get('a2')!(null);
    expect(engine.currentCall()?.mutedUsers).toEqual(['guest:g1']);
    session.volume.get('a2')!(true);
    expect(engine.currentCall()?.mutedUsers.sort()).toEqual(['guest:g1', 'u2']);
    session.observer!.activeSpeakers(['a3', 'a2', 'unknown', 'a1']);
    expect(engine.currentCall()?.speaking).toEqual(['guest:g1', 'u2']);
    session.observer!.presence('a3', false, null);
    expect(session.volume.has('a3')).toBe(false);
    expect(engine.currentCall()?.mutedUsers).toEqual(['u2']);
    session.observer!.activeSpeakers(['a3', 'a1']);
    expect(engine.currentCall()?.speaking).toEqual(['u2']);
  });

  it('follows the reported mute, chooses devices and labels them', async () => {
    const { engine } = await load();
    expect(await engine.listAudioOutputs()).toEqual([]);
    await engine.startCall('c1', 'audio');
    const session = lastSession();
    engine.toggleMute();
    expect(engine.currentCall()?.muted).toBe(false);
    session.observer!.localMute(true);
    engine.toggleMute();
    expect(session.asked.filter((a) => a === 'mute' || a === 'unmute')).toEqual(['mute', 'unmute']);
    expect(engine.currentCall()?.muted).toBe(true);
    expect(await engine.listAudioInputs()).toEqual([{ deviceId: 'mic-1', label: 'Mic 1' }, { deviceId: 'mic-2', label: 'mic-2' }]);
    session.fail.listAudioInputs = new Error('gone');
    expect(await engine.listAudioInputs()).toEqual([]);
    await engine.chooseAudioInput('mic-2');
    await engine.chooseAudioOutput('spk-1');
    expect(engine.currentCall()).toMatchObject({ audioInput: 'mic-2', audioOutput: 'spk-1' });
    expect(session.asked).toEqual(expect.arrayContaining(['startAudioInput mic-2', 'chooseAudioOutput spk-1']));
  });

  it('shares the screen at 15 fps, stays quiet when the user cancels and reports other failures', async () => {
    const { engine } = await load();
    await engine.startCall('c1', 'audio');
    const session = lastSession();
    session.fail.startScreenShare = failure('NotAllowedError');
    await engine.startScreenShare();
    session.fail.startScreenShare = failure('NotReadableError');
    await expect(engine.startScreenShare()).rejects.toMatchObject({ code: 'screen_share_failed' });
    delete session.fail.startScreenShare;
    await engine.startScreenShare();
    expect(engine.currentCall()?.sharing).toBe(true);
    expect(session.asked.filter((a) => a.startsWith('startScreenShare'))).toEqual(Array(3).fill('startScreenShare 15'));
    engine.stopScreenShare();
    expect(engine.currentCall()?.sharing).toBe(false);
  });
});

describe('captions from the service', () => {
  it('replaces the processing placeholder of a segment by its lines, for the current call only', async () => {
    const { engine } = await load();
    await engine.startCall('c1', 'audio');
    engine.onCallTranscriptEvent({ type: 'call.processing', callId: 'k-c1', segId: 's1', userId: 'u2' });
    engine.onCallTranscriptEvent({ type: 'call.processing', callId: 'other', segId: 's2', userId: 'u2' });
    expect(engine.currentCall()?.captions).toEqual([{ resultId: 'p:s1', userId: 'u2', text: '', partial: true, processing: true }]);
    engine.onCallTranscriptEvent({
      type: 'call.transcript', callId: 'k-c1', segId: 's1', userId: 'u2',
      segments: [{ resultId: 'r1', speakerUserId: 'u3', text: 'Hola' }, { resultId: 'r2', text: 'Adiós' }],
    });
    expect(engine.currentCall()?.captions).toEqual([
      { resultId: 'r1', userId: 'u3', text: 'Hola', partial: false },
      { resultId: 'r2', userId: 'u2', text: 'Adiós', partial: false },
    ]);
  });

  it('turns transcription off only while live, takes the answered record and empties the captions', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'audio');
    await engine.setTranscription(true);
    expect(store.setCallTranscription).not.toHaveBeenCalled();
    lastSession().observer!.started();
    engine.onCallTranscriptEvent({ type: 'call.processing', callId: 'k-c1', segId: 's1', userId: 'u2' });
    const off = call('k-c1', 'c1', { transcribing: false });
    store.setCallTranscription.mockResolvedValue(off);
    await engine.setTranscription(false);
    expect(store.setCallTranscription).toHaveBeenCalledWith('k-c1', false, false);
    expect(engine.currentCall()).toMatchObject({ call: off, captions: [] });
  });
});
