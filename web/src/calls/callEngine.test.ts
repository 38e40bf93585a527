import { describe, expect, it, vi } from 'vitest';
import type { ApiError } from '../core/apiError';
import { fakeService } from '../core/testing/fakeService';
import {
  apiFailure, call, callEngineTests, devices, failure, flush, joinOf, lastSession, load, media, openFakeSession, phases, seen, sessions,
  type EngineTest, type FakeSession,
} from './testing/callEngineKit';

vi.mock('./chimeSession', () => ({ openChimeSession: openFakeSession }));

callEngineTests();

describe('the lifecycle of a call', () => {
  it('connects, goes live on the session start and ends once', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'video');
    expect(store.startCall).toHaveBeenCalledWith('c1', 'video');
    expect(engine.currentCall()).toMatchObject({ phase: 'connecting', camera: true, audioInput: 'mic-1', guest: false });
    expect(lastSession().meeting).toEqual({ Meeting: { MeetingId: 'm-k-c1' } });
    expect(lastSession().asked).toEqual([
      'listAudioInputs', 'startAudioInput mic-1', 'bindAudioElement', 'start', 'listVideoInputs', 'startVideoInput cam-1', 'startLocalVideoTile',
    ]);
    lastSession().observer!.started();
    expect(engine.currentCall()?.phase).toBe('live');
    lastSession().observer!.tileUpdated({ tileId: 1, localTile: true, isContent: false, boundAttendeeId: 'att-k-c1', boundExternalUserId: 'u1#web', active: true });
    seen.length = 0;
    await engine.hangUp();
    expect(phases()).toEqual(['ended', null]);
    expect(seen[0]).toMatchObject({ tiles: [], screens: [], sharing: false });
    expect(lastSession().asked).toEqual(expect.arrayContaining(['stopLocalVideoTile', 'stopVideoInput', 'stopAudioInput', 'stop']));
    expect(store.leaveCall).toHaveBeenCalledWith('k-c1', false);
    lastSession().observer!.stopped();
    expect(phases()).toEqual(['ended', null]);
  });

  it.each<[string, (t: EngineTest, session: FakeSession) => Promise<unknown> | void, boolean]>([
    ['a heartbeat that finds this device gone', async ({ store }) => {
      store.callHeartbeat.mockRejectedValue(apiFailure('not_in_call'));
      await vi.advanceTimersByTimeAsync(30_000);
    }, false],
    ['the service ending the call', ({ clientStore }) => clientStore.set({ calls: { c1: null } }), false],
    ['the session stopping on its own', (_t, session) => session.observer!.stopped(), false],
    ['hanging up', ({ engine }) => engine.hangUp(), true],
  ])('ends once on %s', async (_name, end, leaves) => {
    const t = await load();
    await t.engine.startCall('c1', 'audio');
    lastSession().observer!.started();
    seen.length = 0;
    await end(t, lastSession());
    await flush();
    expect(phases()).toEqual(['ended', null]);
    expect(t.store.leaveCall).toHaveBeenCalledTimes(leaves ? 1 : 0);
  });

  it('heartbeats every 30 s and ignores failures other than a gone device', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'audio');
    store.callHeartbeat.mockRejectedValueOnce(apiFailure('internal', 500));
    await vi.advanceTimersByTimeAsync(29_999);
    expect(store.callHeartbeat).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(store.callHeartbeat).toHaveBeenCalledTimes(2);
    expect(engine.currentCall()?.phase).toBe('connecting');
  });

  it('ends a call the service ended while it was still connecting, and stops its session', async () => {
    const { engine, clientStore, store } = await load();
    media.prepare = () => clientStore.set({ calls: { c1: null } });
    await expect(engine.startCall('c1', 'audio')).rejects.toMatchObject({ code: 'call_connect_failed' });
    expect(phases()).toEqual(['connecting', 'ended', null]);
    expect(lastSession().asked).toEqual(['stop']);
    expect(store.leaveCall).not.toHaveBeenCalled();
  });

  it('takes a newer record of the same call from the store, never one of another call', async () => {
    const { engine, clientStore } = await load();
    await engine.startCall('c1', 'audio');
    clientStore.set({ calls: { c1: call('other', 'c1') } });
    expect(engine.currentCall()?.call.id).toBe('k-c1');
    const newer = call('k-c1', 'c1', { transcribing: true });
    clientStore.set({ calls: { c1: newer } });
    expect(engine.currentCall()?.call).toBe(newer);
  });

  it.each<[string, (s: FakeSession) => void, string]>([
    ['a throwing step', (s) => (s.fail.bindAudioElement = new Error('boom')), 'call_connect_failed'],
    ['a busy microphone', (s) => (s.fail.startAudioInput = failure('NotReadableError')), 'mic_busy'],
    ['a camera failing while it starts', (s) => (s.fail.startVideoInput = new Error('camera gone')), 'call_connect_failed'],
  ])('leaves the call before it reports %s', async (_name, prepare, code) => {
    const { engine, store } = await load();
    media.prepare = prepare;
    let leftBeforeRejection = false;
    const failed = engine.startCall('c1', 'video').catch((e: ApiError) => {
      leftBeforeRejection = store.leaveCall.mock.calls.length === 1;
      return e.code;
    });
    expect(await failed).toBe(code);
    expect(leftBeforeRejection).toBe(true);
    expect(phases().slice(-2)).toEqual(['ended', null]);
    expect(phases().filter((p) => p === 'ended')).toHaveLength(1);
    expect(lastSession().asked).toContain('stop');
  });

  it('leaves and fails when the answer names no attendee, before any media', async () => {
    const { engine, store } = await load();
    store.startCall.mockResolvedValue({ call: call('k1', 'c1'), meeting: {}, attendee: {} });
    await expect(engine.startCall('c1', 'audio')).rejects.toMatchObject({ code: 'call_connect_failed' });
    expect(store.leaveCall).toHaveBeenCalledWith('k1', false);
    expect(sessions()).toHaveLength(0);
  });

  it.each([
    ['calls_disabled', 403],
    ['call_busy', 409],
    ['internal', 503],
  ])('passes a refused start (%s) on without media', async (code, status) => {
    const { engine, store } = await load();
    store.startCall.mockRejectedValue(apiFailure(code, status));
    await expect(engine.startCall('c1', 'audio')).rejects.toMatchObject({ code });
    expect(sessions()).toHaveLength(0);
    expect(engine.currentCall()).toBeNull();
  });

  it('refuses every call at once where the web view has no WebRTC', async () => {
    const { engine, store } = await load();
    vi.stubGlobal('RTCPeerConnection', undefined);
    const service = fakeService();
    for (const attempt of [
      engine.startCall('c1', 'audio'), engine.joinCall('k1', false), engine.startRoom('r1'),
      engine.joinAsGuest('tok', 'Eva', false), engine.joinRoomAsGuest('ABC', 'Eva', false),
    ]) {
      await expect(attempt).rejects.toMatchObject({ code: 'calls_unsupported' });
    }
    expect(devices.getUserMedia).not.toHaveBeenCalled();
    expect(store.startCall).not.toHaveBeenCalled();
    expect(service.sent).toEqual([]);
  });
});

describe('replacing a call', () => {
  it('starts a conversation call once however often it is asked', async () => {
    const { engine, store } = await load();
    await Promise.all([engine.startCall('c1', 'audio'), engine.startCall('c1', 'audio')]);
    await engine.startCall('c1', 'video');
    expect(store.startCall).toHaveBeenCalledTimes(1);
  });

  it('leaves the call of another conversation before it starts the new one', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'audio');
    const order: string[] = [];
    store.leaveCall.mockImplementation(async (id) => (order.push(`leave ${id}`), call(id, 'c1')));
    store.startCall.mockImplementation(async (conv) => (order.push(`start ${conv}`), joinOf(call(`k-${conv}`, conv))));
    await engine.startCall('c2', 'audio');
    expect(order).toEqual(['leave k-c1', 'start c2']);
    expect(engine.currentCall()?.call.id).toBe('k-c2');
  });

  it('lets neither a room nor a guest join replace a live call', async () => {
    const { engine, store } = await load();
    const service = fakeService();
    await engine.startCall('c1', 'audio');
    await engine.startRoom('r1');
    await engine.joinAsGuest('tok', 'Eva', false);
    await engine.joinRoomAsGuest('ABC', 'Eva', false);
    expect(store.enterRoom).not.toHaveBeenCalled();
    expect(service.sent).toEqual([]);
    expect(engine.currentCall()?.call.id).toBe('k-c1');
  });

  it('drops the other device only once this page is live, and never when joining fails', async () => {
    const { engine, store } = await load();
    await engine.passHere('k1', 'phone', true);
    expect(store.leaveCall).not.toHaveBeenCalled();
    lastSession().observer!.started();
    lastSession().observer!.started();
    expect(store.leaveCall).toHaveBeenCalledTimes(1);
    expect(store.leaveCall).toHaveBeenCalledWith('k1', false, 'phone');
    await engine.hangUp();
    store.leaveCall.mockClear();
    store.joinCall.mockRejectedValueOnce(apiFailure('call_ended'));
    await expect(engine.passHere('k2', 'phone')).rejects.toMatchObject({ code: 'call_ended' });
    await engine.joinCall('k2', false);
    lastSession().observer!.started();
    expect(store.leaveCall).not.toHaveBeenCalled();
  });
});

describe('page hide of a member', () => {
  it('sends a keepalive leave and stops listening once the call ends', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'audio');
    window.dispatchEvent(new Event('pagehide'));
    expect(store.leaveCall).toHaveBeenCalledWith('k-c1', false, undefined, true);
    await engine.hangUp();
    store.leaveCall.mockClear();
    window.dispatchEvent(new Event('pagehide'));
    expect(store.leaveCall).not.toHaveBeenCalled();
  });
});
