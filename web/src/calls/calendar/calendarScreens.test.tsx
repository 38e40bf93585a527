import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../core/apiError';
import type { Bootstrap, CalendarEvent } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { settle, show, type Shown } from '../../frame/testing/render';
import { EventCard } from './EventCard';
import { EventComments } from './EventComments';
import { EventDetailDialog } from './EventDetailDialog';
import { EventEditor } from './EventEditor';
import { TodayEvents, UpcomingEvents } from './EventLists';

vi.mock('../../frame/overlays/toasts', async (original) => ({ ...(await original<object>()), showToast: vi.fn() }));

const HOUR = 3_600_000;
const data = {
  me: { id: 'u1', name: 'Ana Ruiz' },
  people: [
    { id: 'u1', name: 'Ana Ruiz', kind: 'human' },
    { id: 'u2', name: 'Beto Paz', kind: 'human' },
    { id: 'bot', name: 'Robot', kind: 'agent' },
  ],
  organizations: [],
  workspaces: [{ id: 'w1', name: 'Andes' }],
  conversations: [
    { id: 'g1', kind: 'group', name: 'Operaciones', workspaceId: 'w1', canPost: true, canManage: false, memberIds: ['u1', 'u2', 'bot'] },
    { id: 'g2', kind: 'group', name: 'Ventas', workspaceId: 'w1', canPost: true, memberIds: ['u2', 'u1'] },
  ],
  waInbox: [],
} as unknown as Bootstrap;

const ev = (fields: Partial<CalendarEvent> = {}): CalendarEvent => ({
  id: 'e1',
  conversationId: 'g1',
  title: 'Planeación',
  startsAt: new Date(Date.now() + HOUR).toISOString(),
  endsAt: new Date(Date.now() + 2 * HOUR).toISOString(),
  timezone: Intl.DateTimeFormat().resolvedOptions().timeZone,
  organizerId: 'u2',
  invitees: [
    { userId: 'u1', rsvp: 'pending' },
    { userId: 'u2', rsvp: 'yes' },
  ],
  cancelledAt: null,
  location: null,
  description: null,
  commentCount: 0,
  lastComments: [],
  ...fields,
});

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data, events: {} });
  vi.spyOn(clientStore, 'eventComments').mockResolvedValue([]);
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.mocked(showToast).mockClear();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  clientStore.set({ data: null, events: {} });
});

const buttons = () => [...shown!.host.querySelectorAll('button')];
const button = (text: string) => buttons().find((b) => b.textContent?.includes(text));

describe('the event editor', () => {
  it('preselects the human members of the group, keeps my box fixed and sends empty fields as null', async () => {
    const create = vi.spyOn(clientStore, 'createEvent').mockImplementation(async (_c, body) => ev({ title: body.title }));
    shown = await show('/c/g1', <EventEditor options={{ conversationId: 'g1', originMessageId: 'm7' }} onClose={() => undefined} />);
    const boxes = [...shown.host.querySelectorAll<HTMLInputElement>('input[type=checkbox]')];
    expect(boxes.map((b) => [b.parentElement!.textContent, b.checked, b.disabled])).toEqual([
      ['Ana Ruiz', true, true],
      ['Beto Paz', true, false],
    ]);
    expect(shown.host.textContent).toContain('Invitados · 2');
    const save = () => button('Agendar')!;
    expect(save().disabled).toBe(true);
    await shown.type('input:not([type])', 'P');
    expect(save().disabled).toBe(true);
    await shown.type('input:not([type])', 'x'.repeat(201));
    expect(save().disabled).toBe(true);
    await shown.type('input:not([type])', '  Planeación  ');
    await shown.type('input[type=date]', '2030-04-02');
    const end = shown.host.querySelectorAll('input[type=time]')[1];
    await shown.type('input[type=time]', '23:00');
    await act(async () => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(end, '01:00');
      end!.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await shown.submit();
    const [conversationId, body] = create.mock.calls[0]!;
    expect(conversationId).toBe('g1');
    expect(body).toMatchObject({ title: 'Planeación', description: null, location: null, inviteeIds: ['u1', 'u2'], originMessageId: 'm7' });
    expect(Date.parse(body.endsAt) - Date.parse(body.startsAt)).toBe(2 * HOUR);
    expect(new Date(body.endsAt).getDate()).toBe(3);
  });

  it('selects every member again when the conversation changes', async () => {
    shown = await show('/', <EventEditor options={{ conversationId: 'g1' }} onClose={() => undefined} />);
    await shown.press(shown.host.querySelectorAll<HTMLInputElement>('input[type=checkbox]')[1]!);
    expect(shown.host.textContent).toContain('Invitados · 1');
    const select = shown.$<HTMLSelectElement>('select')!;
    await act(async () => {
      select.value = 'g2';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(shown.host.textContent).toContain('Invitados · 2');
  });

  it("edits an event in its own zone's wall clock and shows a failure in the dialog", async () => {
    const event = ev({ timezone: 'Europe/Madrid', startsAt: '2030-06-01T08:00:00.000Z', endsAt: '2030-06-01T09:30:00.000Z' });
    const update = vi.spyOn(clientStore, 'updateEvent').mockRejectedValue(new ApiError(400, 'invalid_request', 'title is required'));
    shown = await show('/', <EventEditor options={{ event }} onClose={() => undefined} />);
    expect([...shown.host.querySelectorAll<HTMLInputElement>('input[type=time]')].map((i) => i.value)).toEqual(['10:00', '11:30']);
    expect(shown.$<HTMLSelectElement>('select')!.value).toBe('Europe/Madrid');
    await shown.submit();
    await settle();
    expect(update.mock.calls[0]![1]).toMatchObject({ startsAt: '2030-06-01T08:00:00.000Z', endsAt: '2030-06-01T09:30:00.000Z', timezone: 'Europe/Madrid' });
    expect(shown.$('[role=alert]')!.textContent).toBe('title is required');
  });
});

describe('the event detail', () => {
  it('answers, marks my answer and adds the event-zone line for another zone', async () => {
    clientStore.set({ events: { e1: ev({ timezone: 'Asia/Tokyo' }) } });
    const rsvp = vi.spyOn(clientStore, 'rsvp').mockImplementation(async () => {
      const answered = ev({ timezone: 'Asia/Tokyo', invitees: [{ userId: 'u1', rsvp: 'yes' }] });
      clientStore.set({ events: { e1: answered } });
      return answered;
    });
    shown = await show('/', <EventDetailDialog id="e1" onClose={() => undefined} />);
    expect(shown.$('.event-zone')!.textContent).toMatch(/^Hora del evento: .+–.+ \(Asia\/Tokyo\)$/);
    await shown.press(button('Asistiré'));
    await settle();
    expect(rsvp).toHaveBeenCalledWith('e1', 'yes');
    expect(button('Asistiré')!.getAttribute('aria-pressed')).toBe('true');
    expect(button('Cancelar reunión')).toBeUndefined();
  });

  it('cancels after the confirmation, and shows a failure of the answer in the dialog', async () => {
    clientStore.set({ events: { e1: ev({ organizerId: 'u1' }) } });
    const confirm = vi.fn().mockReturnValueOnce(false).mockReturnValueOnce(true);
    vi.stubGlobal('confirm', confirm);
    const cancel = vi.spyOn(clientStore, 'cancelEvent').mockResolvedValue(ev({ cancelledAt: new Date().toISOString() }));
    vi.spyOn(clientStore, 'rsvp').mockRejectedValue(new ApiError(500, 'internal', 'falló'));
    shown = await show('/', <EventDetailDialog id="e1" onClose={() => undefined} />);
    await shown.press(button('Cancelar reunión'));
    expect(cancel).not.toHaveBeenCalled();
    await shown.press(button('Cancelar reunión'));
    expect(confirm).toHaveBeenLastCalledWith('¿Cancelar esta reunión? Se avisará en el grupo.');
    expect(cancel).toHaveBeenCalledWith('e1');
    await shown.press(button('Tal vez'));
    await settle();
    expect(shown.$('[role=alert]')!.textContent).toBe('falló');
  });
});

describe('the event card', () => {
  it.each([
    ['a coming event', {}, true],
    ['a cancelled event', { cancelledAt: new Date().toISOString() }, false],
    ['a past event', { startsAt: new Date(Date.now() - 3 * HOUR).toISOString(), endsAt: new Date(Date.now() - HOUR).toISOString() }, false],
  ])('offers my answers for %s: %s', async (_name, fields, answers) => {
    clientStore.set({ events: { e1: ev(fields) } });
    shown = await show('/', <EventCard eventId="e1" creatorId="u2" />);
    expect(shown.$('.event-card')!.textContent).toContain('Beto agendó una reunión');
    expect(Boolean(button('Asistiré'))).toBe(answers);
  });

  it.each([
    ['https://meet.google.com/abc-defg-hij', '📹 Unirme'],
    ['https://example.com/sala', '📍 https://example.com/sala'],
    ['meet.google.com/abc-defg-hij', '📍 meet.google.com/abc-defg-hij'],
    ['Sala 3', '📍 Sala 3'],
  ])('shows %s as %s', async (location, text) => {
    clientStore.set({ events: { e1: ev({ location }) } });
    shown = await show('/', <EventCard eventId="e1" />);
    const join = shown.$<HTMLAnchorElement>('.event-join');
    expect((join ?? shown.$('.event-place'))!.textContent).toBe(text);
    if (join) expect([join.target, join.rel]).toEqual(['_blank', 'noopener noreferrer']);
  });

  it('follows the stored event, toasts a failed answer and disappears when the event cannot load', async () => {
    clientStore.set({ events: { e1: ev() } });
    vi.spyOn(clientStore, 'rsvp').mockRejectedValue(new ApiError(503, 'http_503', ''));
    shown = await show('/', <EventCard eventId="e1" />);
    expect(shown.host.textContent).toContain('1 de 2 asistirán');
    await act(async () => clientStore.set({ events: { e1: ev({ title: 'Planeación movida', invitees: [{ userId: 'u1', rsvp: 'yes' }] }) } }));
    expect(shown.host.textContent).toContain('Planeación movida');
    expect(shown.host.textContent).toContain('1 de 1 asistirán');
    await shown.press(button('No asistiré'));
    await settle();
    expect(showToast).toHaveBeenCalledTimes(1);
    shown.unmount();
    let refuse: (error: unknown) => void = () => undefined;
    const load = vi.spyOn(clientStore, 'loadEvent').mockReturnValue(new Promise((_done, fail) => (refuse = fail)));
    shown = await show('/', <EventCard eventId="gone" />);
    expect(shown.host.textContent).toBe('…');
    refuse(new ApiError(404, 'not_found', 'no'));
    await settle();
    expect(load).toHaveBeenCalledWith('gone');
    expect(shown.host.innerHTML).toBe('');
  });
});

describe('event comments', () => {
  it('post on Enter, append the comment and keep the text when posting fails', async () => {
    vi.mocked(clientStore.eventComments).mockResolvedValue([{ id: 'k1', authorId: 'u2', body: 'Llevo el informe' }]);
    const post = vi
      .spyOn(clientStore, 'commentEvent')
      .mockResolvedValueOnce({ event: ev({ commentCount: 2 }), comment: { id: 'k2', authorId: 'u1', body: 'Perfecto' } })
      .mockRejectedValueOnce(new ApiError(500, 'internal', 'falló'));
    shown = await show('/', <EventComments ev={ev({ commentCount: 1 })} canPost />);
    await settle();
    expect(shown.$('h4')!.textContent).toBe('Comentarios · 1');
    const enter = (input: HTMLInputElement) =>
      act(async () => {
        input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
      });
    await shown.type('input', '  Perfecto ');
    await enter(shown.$<HTMLInputElement>('input')!);
    await settle();
    expect(post).toHaveBeenCalledWith('e1', 'Perfecto');
    expect([...shown.host.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['Beto Llevo el informe', 'Tú Perfecto']);
    expect(shown.$<HTMLInputElement>('input')!.value).toBe('');
    await shown.type('input', 'Otra');
    await enter(shown.$<HTMLInputElement>('input')!);
    await settle();
    expect(showToast).toHaveBeenCalledWith('falló');
    expect(shown.$<HTMLInputElement>('input')!.value).toBe('Otra');
  });

  it("fall back to the event's last comments when the thread cannot load", async () => {
    vi.mocked(clientStore.eventComments).mockRejectedValue(new ApiError(500, 'internal', 'x'));
    shown = await show('/', <EventComments ev={ev({ lastComments: [{ id: 'k1', authorId: 'u2', body: 'Hola' }] })} canPost={false} />);
    await settle();
    expect(shown.$('li')!.textContent).toBe('Beto Hola');
    expect(shown.$('input')).toBeNull();
  });
});

describe('event lists', () => {
  it('the upcoming list loads an hour back to sixty days ahead and shows at most five coming events', async () => {
    const load = vi.spyOn(clientStore, 'loadEvents').mockResolvedValue([]);
    const many = Object.fromEntries(
      Array.from({ length: 7 }, (_, i) => [`f${i}`, ev({ id: `f${i}`, title: `Futura ${i}`, startsAt: new Date(Date.now() + (7 - i) * HOUR).toISOString(), endsAt: new Date(Date.now() + (8 - i) * HOUR).toISOString() })]),
    );
    clientStore.set({
      events: {
        ...many,
        x: ev({ id: 'x', title: 'Cancelada', cancelledAt: new Date().toISOString() }),
        p: ev({ id: 'p', title: 'Pasada', startsAt: new Date(Date.now() - 2 * HOUR).toISOString(), endsAt: new Date(Date.now() - HOUR).toISOString() }),
        o: ev({ id: 'o', title: 'Otra', conversationId: 'g2' }),
      },
    });
    const before = Date.now();
    shown = await show('/', <UpcomingEvents conv={data.conversations[0]!} />);
    const [from, to, conversationId] = load.mock.calls[0]!;
    expect(conversationId).toBe('g1');
    expect(Math.abs(Date.parse(from) - (before - HOUR))).toBeLessThan(1000);
    expect(Math.abs(Date.parse(to) - (before + 5_184_000_000))).toBeLessThan(1000);
    expect([...shown.host.querySelectorAll('.event-row b')].map((b) => b.textContent)).toEqual(['Futura 6', 'Futura 5', 'Futura 4', 'Futura 3', 'Futura 2']);
    expect(shown.$('h4')!.textContent).toBe('Próximas reuniones · 5');
  });

  it("today's list says so when there is nothing today", async () => {
    vi.spyOn(clientStore, 'loadEvents').mockRejectedValue(new Error('offline'));
    clientStore.set({ events: { t: ev({ id: 't', startsAt: new Date(Date.now() + 3 * 86_400_000).toISOString(), endsAt: new Date(Date.now() + 3 * 86_400_000 + HOUR).toISOString() }) } });
    shown = await show('/', <TodayEvents />);
    await settle();
    expect(shown.host.textContent).toContain('Nada en tu agenda de hoy.');
  });
});

describe('the event menu', () => {
  it.each([
    ['https://meet.google.com/abc-defg-hij', ['Abrir', 'Abrir el chat', 'Unirme', undefined, 'Google Calendar', 'Outlook', 'Descargar .ics', 'Copiar enlace']],
    ['Sala 3', ['Abrir', 'Abrir el chat', undefined, 'Google Calendar', 'Outlook', 'Descargar .ics', 'Copiar enlace']],
  ])('for a location %s', async (location, labels) => {
    const { eventMenuItems } = await import('./eventMenu');
    expect(eventMenuItems(ev({ location })).map((item) => item.label)).toEqual(labels);
  });
});
