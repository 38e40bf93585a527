import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import type { Bootstrap } from '../core/entities';
import type { MeetingRequest } from '../core/store/callRequests';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { MEETING_ATTEMPTS_KEY, getProviderAttempt } from './meetingAttempts';
import { NewMeetingDialog } from './NewMeetingDialog';

const data = {
  me: { id: 'u1', name: 'Ana' },
  people: [],
  organizations: [],
  workspaces: [],
  conversations: [{ id: 'g1', kind: 'group', name: 'Operaciones', canPost: true, memberIds: ['u1'] }],
  waInbox: [],
} as unknown as Bootstrap;
const connections = [
  { provider: 'google', label: 'Google Meet', available: true, status: 'active', accountEmail: 'ana@andes.test' },
  { provider: 'zoom', label: 'Zoom', available: true, status: 'none' },
];
const created = { status: 'created', joinUrl: 'https://meet.google.com/abc-defg-hij', messageId: 'm1' };

let shown: Shown | null = null;
let create: ReturnType<typeof vi.fn<(m: MeetingRequest) => Promise<unknown>>>;
let list: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
  clientStore.set({ data });
  list = vi.spyOn(clientStore, 'meetingConnections').mockResolvedValue({ connections });
  create = vi.fn<(m: MeetingRequest) => Promise<unknown>>();
  vi.spyOn(clientStore, 'createMeeting').mockImplementation(create as never);
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

async function open(scheduled = false) {
  shown?.unmount();
  shown = await show('/c/g1', <NewMeetingDialog conversationId="g1" scheduled={scheduled} onClose={() => undefined} />);
  await settle();
  return shown;
}
const submitButton = () => shown!.$<HTMLButtonElement>('button[type=submit]')!;
const titleInput = () => [...shown!.host.querySelectorAll<HTMLInputElement>('input')].at(-1)!;
const sent = (n: number) => create.mock.calls[n]![0];
async function createOnce() {
  await shown!.submit();
  await settle();
}

describe('a new meeting', () => {
  it('chooses the active connection, writes the attempt before asking, and forgets it once created', async () => {
    let stored: unknown = 'unread';
    create.mockImplementation(async () => {
      stored = getProviderAttempt(localStorage, 'u1', 'g1');
      return created;
    });
    await open();
    expect(shown!.$('[aria-pressed=true]')!.textContent).toBe('🟢 Google Meet');
    expect(shown!.host.textContent).toContain('Zoom · sin conectar');
    expect(shown!.$('.meeting-status')!.textContent).toBe('Conectada · ana@andes.test');
    expect(titleInput().value).toBe('Reunión · Operaciones');
    await createOnce();
    expect(stored).toEqual(sent(0));
    expect(sent(0)).toMatchObject({ provider: 'google', conversationId: 'g1', title: 'Reunión · Operaciones', startsAt: null, durationMin: 30, share: true });
    expect(getProviderAttempt(localStorage, 'u1', 'g1')).toBeNull();
    expect(shown!.$('[role=dialog]')!.getAttribute('aria-label')).toBe('📹 Reunión creada');
    expect(shown!.$<HTMLAnchorElement>('.meeting-url')!.href).toBe(created.joinUrl);
    expect(shown!.host.textContent).toContain('El enlace quedó publicado en el chat.');
  });

  it('keeps an attempt the service failed with 503, and reopening retries the same one', async () => {
    create.mockRejectedValueOnce(new ApiError(503, 'http_503', '')).mockResolvedValueOnce(created);
    await open(true);
    await shown!.type('input[type=date]', '2031-02-03');
    await shown!.type('input[type=time]', '09:15');
    await shown!.type('input[maxlength="200"]', 'Revisión Q1');
    await createOnce();
    const first = sent(0);
    expect(getProviderAttempt(localStorage, 'u1', 'g1')).toEqual(first);
    expect(titleInput().disabled).toBe(true);
    expect(submitButton().textContent).toBe('Revisar la misma reunión');

    await open();
    expect(shown!.host.textContent).toContain('El proveedor puede haber creado la reunión.');
    expect(shown!.$<HTMLInputElement>('input[type=date]')!.value).toBe('2031-02-03');
    expect(shown!.$<HTMLInputElement>('input[type=time]')!.value).toBe('09:15');
    expect(titleInput().value).toBe('Revisión Q1');
    await createOnce();
    expect(sent(1)).toEqual(first);
    expect(getProviderAttempt(localStorage, 'u1', 'g1')).toBeNull();
  });

  it.each([
    ['a 503', new ApiError(503, 'http_503', ''), true],
    ['no answer at all', new ApiError(0, 'network', ''), true],
    ['a 400 naming a created meeting', new ApiError(400, 'invalid_request', 'x', { meetingId: 'mt1' }), true],
    ['idempotency_mismatch', new ApiError(409, 'idempotency_mismatch', 'x'), true],
    ['meeting_in_progress', new ApiError(409, 'meeting_in_progress', 'x'), true],
    ['a 400', new ApiError(400, 'invalid_request', 'title is required'), false],
    ['not_connected', new ApiError(409, 'not_connected', 'x'), false],
  ])('after %s the attempt is kept: %s', async (_name, error, kept) => {
    create.mockRejectedValueOnce(error);
    await open();
    await createOnce();
    expect(getProviderAttempt(localStorage, 'u1', 'g1') !== null).toBe(kept);
    expect(titleInput().disabled).toBe(kept);
    expect(shown!.$('[role=alert]')).not.toBeNull();
  });

  it('counts an answer other than "created" as uncertain', async () => {
    create.mockResolvedValueOnce({ status: 'pending' });
    await open();
    await createOnce();
    expect(getProviderAttempt(localStorage, 'u1', 'g1')).not.toBeNull();
    expect(shown!.$('[role=alert]')!.textContent).toContain('El proveedor puede haber creado la reunión.');
  });

  it('takes a new key for every edit before the first try, and a new one after a certain failure', async () => {
    let n = 0;
    vi.spyOn(crypto, 'randomUUID').mockImplementation(() => `00000000-0000-4000-8000-${String(++n).padStart(12, '0')}` as `${string}-${string}-${string}-${string}-${string}`);
    create.mockRejectedValue(new ApiError(400, 'invalid_request', 'no'));
    await open();
    const opened = n;
    await shown!.type('input[maxlength="200"]', 'Otro título');
    expect(n).toBe(opened + 1);
    await createOnce();
    expect(sent(0)).toMatchObject({ title: 'Otro título', idempotencyKey: `00000000-0000-4000-8000-${String(opened + 1).padStart(12, '0')}` });
    await createOnce();
    expect(sent(1).idempotencyKey).not.toBe(sent(0).idempotencyKey);
  });

  it('reloads the connections when the provider wants a new consent', async () => {
    create.mockRejectedValueOnce(new ApiError(409, 'reconnect_required', 'Vuelve a conectar'));
    await open();
    expect(list).toHaveBeenCalledTimes(1);
    await createOnce();
    expect(list).toHaveBeenCalledTimes(2);
  });

  it('asks for a future start when the chosen one is more than a minute past', async () => {
    await open(true);
    const past = new Date(Date.now() - 61_000 - 60_000);
    const pad = (n: number) => String(n).padStart(2, '0');
    await shown!.type('input[type=date]', `${past.getFullYear()}-${pad(past.getMonth() + 1)}-${pad(past.getDate())}`);
    await shown!.type('input[type=time]', `${pad(past.getHours())}:${pad(past.getMinutes())}`);
    expect(shown!.host.textContent).toContain('Elige una hora en el futuro.');
    expect(submitButton().disabled).toBe(true);
  });

  it('is blocked by a record it cannot read', async () => {
    localStorage.setItem(MEETING_ATTEMPTS_KEY, '{"userId":');
    await open();
    expect(shown!.host.textContent).toContain('No se pudo recuperar una reunión pendiente.');
    expect(submitButton().disabled).toBe(true);
  });
});
