import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { MailDraftDialog } from './MailDraftDialog';
import { MeetingDraftDialog } from './MeetingDraftDialog';

type Answer = unknown | ((body: Record<string, unknown>) => unknown);
let answers: Record<string, Answer[]>;
let asked: { path: string; body: Record<string, unknown> }[];
let shown: Shown | null = null;

const slots = { status: 'ready', provider: 'google', checkedAt: '2027-03-01T14:00:00.000Z', slots: [
  { startsAt: '2027-03-08T14:00:00.000Z', endsAt: '2027-03-08T15:00:00.000Z', calendarId: 'primary' },
  { startsAt: '2027-03-09T14:00:00.000Z', endsAt: '2027-03-09T15:00:00.000Z', calendarId: 'primary' },
] };
const meetingDraft = {
  title: 'Revisión de rutas',
  durationMin: 60,
  attendeeEmails: ['luis@cliente.co'],
  description: 'Rutas del lunes',
  invitees: [{ id: 'u2', name: 'Bruno' }],
  missingPeople: ['Marta'],
  links: ['https://docs.andes.test/plan-de-rutas-del-trimestre-con-un-nombre-largo'],
};
const mailDraft = { status: 'ready', provider: 'google', from: 'ana@andes.test', to: ['bruno@andes.test'], cc: [], subject: 'Precio', body: 'Hola Bruno', missingPeople: [] };

beforeEach(() => {
  setLanguage('es');
  answers = {};
  asked = [];
  vi.spyOn(clientStore, 'request').mockImplementation((async (path: string, options?: { json?: Record<string, unknown> }) => {
    const body = options?.json ?? {};
    asked.push({ path, body });
    const queue = answers[path] ?? [];
    const next = queue.length > 1 ? queue.shift() : queue[0];
    const value = typeof next === 'function' ? (next as (b: Record<string, unknown>) => unknown)(body) : next;
    if (value instanceof Error) throw value;
    return value;
  }) as never);
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const calls = (path: string) => asked.filter((a) => a.path === path).map((a) => a.body);
const text = () => shown!.host.textContent ?? '';
const button = (label: string | RegExp) =>
  [...shown!.host.querySelectorAll('button')].find((b) => (typeof label === 'string' ? b.textContent === label : label.test(b.textContent ?? '')))!;
async function choose(name: string, value: string) {
  const select = shown!.$<HTMLSelectElement>(`select[name=${name}]`)!;
  await act(async () => {
    select.value = value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
}
async function click(label: string | RegExp) {
  await shown!.press(button(label));
  await settle();
}

async function openMeeting(source = 'c:g1') {
  shown = await show('/c/g1', <MeetingDraftDialog source={source} messageIds={['m1', 'm2']} onClose={() => undefined} />);
  await settle();
}

describe('the meeting draft', () => {
  it.each([
    ['a Monday', new Date(2027, 2, 1, 10), '2027-03-08', '2027-03-12'],
    ['a Sunday', new Date(2027, 2, 7, 10), '2027-03-08', '2027-03-12'],
  ])('opened on %s it proposes the next Monday to Friday, and searches with the draft at once', async (_, today, from, to) => {
    vi.useFakeTimers({ now: today, toFake: ['Date'] });
    answers = { '/qx/meeting-draft': [meetingDraft], '/qx/calendar/slots': [slots] };
    await openMeeting();
    expect(shown!.$<HTMLInputElement>('input[name=from]')!.value).toBe(from);
    expect(shown!.$<HTMLInputElement>('input[name=to]')!.value).toBe(to);
    expect(calls('/qx/meeting-draft')).toEqual([{ source: 'c:g1', messageIds: ['m1', 'm2'] }]);
    const [search] = calls('/qx/calendar/slots');
    expect(search).toMatchObject({ source: 'c:g1', messageIds: ['m1', 'm2'], durationMin: 60, startHour: 9, endHour: 18, from: new Date(`${from}T00:00:00`).toISOString(), to: new Date(`${to}T23:59:59`).toISOString() });
  });

  it('shows the draft for review: missing people, links without their scheme, invitees', async () => {
    answers = { '/qx/meeting-draft': [meetingDraft], '/qx/calendar/slots': [slots] };
    await openMeeting();
    expect(text()).toContain('qx lo preparó con el chat. Revisa todo: nada se agenda hasta que confirmes.');
    expect(shown!.$('.qx-draft-missing')!.textContent).toBe('⚠ No encontré en el chat a: Marta. Escribe su correo en invitados si quieres incluirlos.');
    const link = shown!.$<HTMLAnchorElement>('.qx-draft-links a')!;
    expect(link.textContent).toBe('docs.andes.test/plan-de-rutas-del-trimes');
    expect([link.target, link.rel]).toEqual(['_blank', 'noopener noreferrer']);
    expect(text()).toContain('Del chat (reciben la invitación en tolmur)');
    expect(shown!.$<HTMLInputElement>('input[maxlength="2000"]')!.value).toBe('luis@cliente.co');
  });

  it('lists a 25-minute duration among the usual ones; a change clears the free times', async () => {
    answers = { '/qx/meeting-draft': [{ ...meetingDraft, durationMin: 25 }], '/qx/calendar/slots': [slots] };
    await openMeeting();
    expect([...shown!.host.querySelectorAll('select[name=duration] option')].map((o) => o.textContent)).toEqual(['15 min', '25 min', '30 min', '45 min', '60 min', '90 min', '120 min']);
    expect(shown!.host.querySelectorAll('.qx-draft-slots button')).toHaveLength(2);
    await choose('duration', '45');
    expect(shown!.$('.qx-draft-slots')).toBeNull();
  });

  it.each([
    ['a 32-day range', async () => {
      await shown!.type('input[name=from]', '2027-03-01');
      await shown!.type('input[name=to]', '2027-04-01');
    }, 'Elige un rango de hasta 31 días.'],
    ['an end hour equal to the start', async () => {
      await choose('endHour', '9');
    }, 'La hora final debe ser posterior a la inicial.'],
  ])('refuses %s before any request', async (_, change, error) => {
    answers = { '/qx/meeting-draft': [new ApiError(500, 'http_500', '')] };
    await openMeeting();
    await change();
    await shown!.submit();
    await settle();
    expect(shown!.$('[role=alert]')!.textContent).toBe(error);
    expect(calls('/qx/calendar/slots')).toEqual([]);
  });

  it('takes 1 to 31 March', async () => {
    answers = { '/qx/meeting-draft': [new ApiError(500, 'http_500', '')], '/qx/calendar/slots': [slots] };
    await openMeeting();
    expect(calls('/qx/calendar/slots')).toEqual([]);
    await shown!.type('input[name=from]', '2027-03-01');
    await shown!.type('input[name=to]', '2027-03-31');
    await shown!.submit();
    await settle();
    expect(calls('/qx/calendar/slots')).toHaveLength(1);
  });

  it('books the chosen slot with every field of it; a retry reuses the key, another slot makes a new one', async () => {
    answers = {
      '/qx/meeting-draft': [meetingDraft],
      '/qx/calendar/slots': [slots],
      '/qx/calendar/confirm': [new ApiError(503, 'http_503', ''), {}, {}],
    };
    await openMeeting();
    await shown!.press(shown!.host.querySelectorAll('.qx-draft-slots button')[0]!);
    expect(shown!.$('.qx-draft-card')!.textContent).toContain('«Revisión de rutas» · 60 min · Bruno · luis@cliente.co');
    await click('Confirmar y agendar');
    expect(shown!.$('[role=alert]')).not.toBeNull();
    await click('Confirmar y agendar');
    const [first, second] = calls('/qx/calendar/confirm');
    expect(second!.idempotencyKey).toBe(first!.idempotencyKey);
    expect(first).toMatchObject({ provider: 'google', title: 'Revisión de rutas', description: 'Rutas del lunes', attendeeEmails: ['luis@cliente.co'], inviteeIds: ['u2'], calendarId: 'primary', startsAt: slots.slots[0]!.startsAt, endsAt: slots.slots[0]!.endsAt, shareToChat: false });
    expect(text()).toContain('✓ Reunión guardada en tu calendario.');
    expect(shown!.$('.qx-draft-card')).toBeNull();
    await shown!.press(shown!.host.querySelectorAll('.qx-draft-slots button')[1]!);
    await click('Confirmar y agendar');
    expect(calls('/qx/calendar/confirm')[2]!.idempotencyKey).not.toBe(first!.idempotencyKey);
  });

  it('sends no invitees for a WhatsApp chat, and refuses 21 guests before booking', async () => {
    answers = { '/qx/meeting-draft': [meetingDraft], '/qx/calendar/slots': [slots], '/qx/calendar/confirm': [{}] };
    await openMeeting('wa:a1:c:2');
    await shown!.press(shown!.host.querySelectorAll('.qx-draft-slots button')[0]!);
    await shown!.type('input[maxlength="2000"]', Array.from({ length: 21 }, (_, i) => `g${i}@x.co`).join(', '));
    await click('Confirmar y agendar');
    expect(shown!.$('[role=alert]')!.textContent).toBe('Revisa los correos de los invitados (máximo 20).');
    await shown!.type('input[maxlength="2000"]', 'A@x.co, a@x.co');
    await click('Confirmar y agendar');
    const [booking] = calls('/qx/calendar/confirm');
    expect(booking!.attendeeEmails).toEqual(['A@x.co', 'a@x.co']);
    expect(booking).not.toHaveProperty('inviteeIds');
  });

  it('a calendar it could not check offers "Revisar conexión" to the settings', async () => {
    answers = { '/qx/meeting-draft': [meetingDraft], '/qx/calendar/slots': [{ status: 'not_connected', slots: [] }] };
    const onClose = vi.fn();
    shown = await show('/c/g1', <MeetingDraftDialog source="c:g1" messageIds={[]} onClose={onClose} />);
    await settle();
    expect(text()).toContain('No pude verificar tu disponibilidad.');
    await click('Revisar conexión');
    expect(onClose).toHaveBeenCalled();
    expect(location.pathname).toBe('/ajustes');
  });

  it('ignores a draft that arrives after it closed', async () => {
    let answer!: (value: unknown) => void;
    answers = { '/qx/meeting-draft': [() => new Promise((done) => (answer = done))] };
    await openMeeting();
    shown!.unmount();
    shown = null;
    await act(async () => answer(meetingDraft));
    expect(calls('/qx/calendar/slots')).toEqual([]);
  });
});

describe('the mail draft', () => {
  async function openMail(instruction?: string) {
    shown = await show('/c/g1', <MailDraftDialog source="c:g1" messageIds={['m1']} instruction={instruction} onClose={() => undefined} />);
    await settle();
  }
  const field = (label: string) => [...shown!.host.querySelectorAll('label')].find((l) => l.firstChild?.textContent === label)!.querySelector<HTMLInputElement>('input, textarea')!;
  const typeIn = async (label: string, value: string) => {
    const input = field(label);
    input.classList.add('typing-here');
    await shown!.type('.typing-here', value);
    input.classList.remove('typing-here');
  };

  it('asks with the instruction, then sends only after the confirmation, as one lower-cased address', async () => {
    answers = { '/qx/mail-draft': [mailDraft], '/qx/mail-send': [{}] };
    const confirm = vi.fn().mockReturnValueOnce(false).mockReturnValueOnce(true);
    vi.stubGlobal('confirm', confirm);
    await openMail('breve');
    expect(calls('/qx/mail-draft')).toEqual([{ source: 'c:g1', messageIds: ['m1'], instruction: 'breve' }]);
    expect(text()).toContain('Desde: ana@andes.test');
    await typeIn('Para', 'A@x.co, a@x.co');
    await typeIn('Copia', 'c@z.co');
    await shown!.submit();
    expect(confirm).toHaveBeenLastCalledWith('¿Enviar este correo desde ana@andes.test a a@x.co (copia: c@z.co)?');
    expect(calls('/qx/mail-send')).toEqual([]);
    await shown!.submit();
    await settle();
    expect(calls('/qx/mail-send')).toEqual([
      { source: 'c:g1', provider: 'google', idempotencyKey: expect.any(String), to: ['a@x.co'], cc: ['c@z.co'], subject: 'Precio', body: 'Hola Bruno' },
    ]);
    expect(text()).toContain('✓ Enviado. Queda en tus Enviados.');
    expect(shown!.$('form')).toBeNull();
  });

  it('lists bad addresses after "Revisa: " and sends nothing', async () => {
    answers = { '/qx/mail-draft': [mailDraft] };
    const confirm = vi.fn();
    vi.stubGlobal('confirm', confirm);
    await openMail();
    await typeIn('Para', 'a@x.co; b@y');
    await typeIn('Copia', 'c@');
    await shown!.submit();
    expect(shown!.$('[role=alert]')!.textContent).toBe('Revisa: b@y, c@');
    await typeIn('Asunto', ' ');
    await shown!.submit();
    expect(shown!.$('[role=alert]')!.textContent).toBe('Falta destinatario, asunto o texto.');
    expect(confirm).not.toHaveBeenCalled();
  });

  it('keeps the key through a failure and changes it when the subject is edited', async () => {
    answers = { '/qx/mail-draft': [mailDraft], '/qx/mail-send': [new ApiError(502, 'http_502', ''), new ApiError(502, 'http_502', ''), {}] };
    vi.stubGlobal('confirm', vi.fn(() => true));
    await openMail();
    await shown!.submit();
    await settle();
    await shown!.submit();
    await settle();
    await typeIn('Asunto', 'Precio final');
    expect(field('Asunto').value).toBe('Precio final');
    await shown!.submit();
    await settle();
    const keys = calls('/qx/mail-send').map((b) => b.idempotencyKey);
    expect(keys[1]).toBe(keys[0]);
    expect(keys[2]).not.toBe(keys[0]);
  });

  it('"needs_connect" leads to the mail screen', async () => {
    answers = { '/qx/mail-draft': [{ status: 'needs_connect' }] };
    await openMail();
    expect(text()).toContain('Conecta tu Gmail u Outlook para enviar correos desde tolmur.');
    await click('Conectar correo');
    expect(location.pathname).toBe('/correo');
  });
});
