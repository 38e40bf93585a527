import { describe, expect, it, vi } from 'vitest';
import { fakeService } from '../core/testing/fakeService';
import { callEngineTests, flush, load, openFakeSession, phases, seen } from './testing/callEngineKit';

vi.mock('./chimeSession', () => ({ openChimeSession: openFakeSession }));

callEngineTests();

describe('guests', () => {
  const guestCall = { callId: 'k9', kind: 'audio', startedAt: '2026-03-01T09:00:00Z', active: true, activeUserIds: ['u1'], transcribing: false, names: { u1: 'Ana' }, guests: [] };
  const joinAnswer = {
    guestId: 'g1', secret: 's'.repeat(24), call: guestCall,
    meeting: { Meeting: { MeetingId: 'm9' } }, attendee: { Attendee: { AttendeeId: 'att-g1', ExternalUserId: 'guest:g1#x' } },
  };

  async function asGuest(heartbeat: () => { status?: number; body?: unknown }) {
    const t = await load();
    const service = fakeService({
      'POST /call-links/tok%2F1/join': () => ({ body: joinAnswer }),
      'POST /call-guests/g1/heartbeat': heartbeat,
      'POST /call-guests/g1/leave': () => ({ body: { ok: true } }),
    });
    await t.engine.joinAsGuest('tok/1', 'Eva', false);
    return { ...t, service };
  }

  it('joins with a plain request and keeps the call record of the answer', async () => {
    const { engine, service, store } = await asGuest(() => ({ body: guestCall }));
    const [join] = service.sent;
    expect(join).toMatchObject({ path: '/call-links/tok%2F1/join', body: { name: 'Eva' }, headers: { 'x-brondix-client': 'web', 'content-type': 'application/json' } });
    expect(join.headers).not.toHaveProperty('authorization');
    expect(engine.currentCall()).toMatchObject({ guest: true, call: { id: 'k9', conversationId: '', startedAt: '2026-03-01T09:00:00Z' } });
    expect(engine.myGuestId()).toBe('guest:g1');
    expect(store.startCall).not.toHaveBeenCalled();
  });

  it('heartbeats every 15 s and takes the fresh names of an active call', async () => {
    const { engine, service } = await asGuest(() => ({ body: { ...guestCall, names: { u1: 'Ana', u2: 'Bruno' } } }));
    await vi.advanceTimersByTimeAsync(15_000);
    expect(service.to('POST', '/call-guests/g1/heartbeat')).toEqual([expect.objectContaining({ body: { secret: joinAnswer.secret } })]);
    expect(engine.currentCall()?.call.names).toEqual({ u1: 'Ana', u2: 'Bruno' });
  });

  it.each<[string, { status?: number; body?: unknown }]>([
    ['an inactive call', { body: { ...guestCall, active: false } }],
    ['a 404', { status: 404, body: { error: { code: 'not_found' } } }],
  ])('ends the session without a leave on %s', async (_name, answer) => {
    const { service } = await asGuest(() => answer);
    seen.length = 0;
    await vi.advanceTimersByTimeAsync(15_000);
    expect(phases()).toEqual(['ended', null]);
    expect(service.to('POST', '/call-guests/g1/leave')).toEqual([]);
  });

  it('drops a heartbeat answer that arrives after the guest left', async () => {
    let release = () => {};
    const { engine, service } = await asGuest(() => new Promise((done) => (release = () => done({ body: { ...guestCall, active: false } }))) as never);
    await vi.advanceTimersByTimeAsync(15_000);
    await engine.hangUp();
    expect(service.to('POST', '/call-guests/g1/leave')).toEqual([expect.objectContaining({ body: { secret: joinAnswer.secret } })]);
    seen.length = 0;
    release();
    await flush();
    expect(seen).toEqual([]);
  });

  it('leaves with a keepalive plain request when the page goes away', async () => {
    const { service } = await asGuest(() => ({ body: guestCall }));
    window.dispatchEvent(new Event('pagehide'));
    await flush();
    const fetch = vi.mocked(globalThis.fetch);
    const [, init] = fetch.mock.calls[fetch.mock.calls.length - 1];
    expect(init).toMatchObject({ keepalive: true, credentials: 'omit' });
    expect(service.to('POST', '/call-guests/g1/leave')).toEqual([expect.objectContaining({ body: { secret: joinAnswer.secret } })]);
  });
});
