import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { BookingPageEditor } from './BookingPageEditor';
import type { EditedPage } from './bookingRules';

const data = {
  me: { id: 'u1', name: 'Ana Ruiz', primaryOrgId: 'o1' },
  people: [
    { id: 'u1', name: 'Ana Ruiz', kind: 'human', orgId: 'o1' },
    { id: 'u2', name: 'Beto Paz', kind: 'human', orgId: 'o1' },
    { id: 'u3', name: 'Carla Gil', kind: 'human', orgId: 'o2' },
    { id: 'u4', name: 'Invitado', kind: 'human', orgId: 'o1', guest: true },
    { id: 'bot', name: 'Robot', kind: 'agent', orgId: 'o1' },
  ],
  organizations: [],
  workspaces: [],
  conversations: [],
  waInbox: [],
} as unknown as Bootstrap;

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
});

const checkbox = (label: string) =>
  [...shown!.host.querySelectorAll<HTMLInputElement>('input[type=checkbox]')].find((b) => b.parentElement!.textContent === label)!;
const save = () => shown!.host.querySelector<HTMLButtonElement>('button[type=submit]')!;
const click = (box: HTMLInputElement) => act(async () => box.click());

describe('BookingPageEditor', () => {
  it('creates a page: a slug from the title, me as host, each chosen day mapped to one range', async () => {
    const create = vi.spyOn(clientStore, 'createBookingPage').mockResolvedValue({});
    const saved = vi.fn();
    shown = await show('/agenda', <BookingPageEditor onClose={() => undefined} onSaved={saved} />);
    expect([...shown.host.querySelectorAll('.booking-hosts label')].map((l) => l.textContent)).toEqual(['Ana Ruiz', 'Beto Paz']);
    await shown.type('.booking-editor input:not([type])', '¡Reunión Rápida Ñandú!');
    expect(shown.$<HTMLInputElement>('.booking-editor .row input.grow')!.value).toBe('reunion-rapida-nandu');
    await click(checkbox('vie'));
    await click(checkbox('dom'));
    await shown.submit();
    expect(create).toHaveBeenCalledWith({
      slug: 'reunion-rapida-nandu', title: '¡Reunión Rápida Ñandú!', description: '', mode: 'round_robin', durationMin: 30, timezone: 'America/Bogota',
      hours: { '0': [['09:00', '17:00']], '1': [['09:00', '17:00']], '2': [['09:00', '17:00']], '3': [['09:00', '17:00']], '4': [['09:00', '17:00']] },
      hostIds: ['u1'], minNoticeMin: 240, horizonDays: 30, active: true,
    });
    expect(saved).toHaveBeenCalledTimes(1);
  });

  it('takes at most 12 hosts, ignoring further picks', async () => {
    const many = Array.from({ length: 13 }, (_, i) => ({ id: `h${i}`, name: `Persona ${i}`, kind: 'human', orgId: 'o1' }));
    clientStore.set({ data: { ...data, people: [data.people![0]!, ...many] } as Bootstrap });
    const created = vi.spyOn(clientStore, 'createBookingPage').mockResolvedValue({} as never);
    shown = await show('/agenda', <BookingPageEditor onClose={() => undefined} onSaved={() => undefined} />);
    for (const p of many) await click(checkbox(p.name));
    expect(checkbox('Persona 10').checked).toBe(true);
    expect(checkbox('Persona 11').checked).toBe(false);
    await shown.submit();
    expect(created.mock.calls[0]![0]).toMatchObject({ hostIds: ['u1', ...many.slice(0, 11).map((p) => p.id)] });
  });

  it('disables saving with no host or no day', async () => {
    shown = await show('/agenda', <BookingPageEditor onClose={() => undefined} onSaved={() => undefined} />);
    expect(save().disabled).toBe(false);
    await click(checkbox('Ana Ruiz'));
    expect(save().disabled).toBe(true);
    await click(checkbox('Beto Paz'));
    expect(save().disabled).toBe(false);
    for (const day of ['lun', 'mar', 'mié', 'jue', 'vie']) await click(checkbox(day));
    expect(save().disabled).toBe(true);
  });

  it('opens an existing page with its first range\'s hours and keeps its slug while the title changes', async () => {
    const update = vi.spyOn(clientStore, 'updateBookingPage').mockRejectedValueOnce({ code: 'validation_failed', message: 'Slug en uso' });
    const page: EditedPage = {
      id: 'p1', slug: 'ventas', title: 'Ventas', description: 'Hablemos', mode: 'collective', durationMin: 45, timezone: 'Europe/Madrid',
      hours: { '2': [['10:00', '12:00'], ['15:00', '19:00']], '4': [['08:00', '09:00']] }, hostIds: ['u2'], minNoticeMin: 60, horizonDays: 14, active: true,
    };
    shown = await show('/agenda', <BookingPageEditor page={page} onClose={() => undefined} onSaved={() => undefined} />);
    expect([...shown.host.querySelectorAll<HTMLInputElement>('input[type=time]')].map((i) => i.value)).toEqual(['10:00', '19:00']);
    expect([...shown.host.querySelectorAll<HTMLInputElement>('.booking-days input')].filter((b) => b.checked).map((b) => b.parentElement!.textContent)).toEqual(['mar', 'jue']);
    await shown.type('.booking-editor input:not([type])', 'Ventas grandes');
    await shown.submit();
    expect(update.mock.calls[0]![0]).toBe('p1');
    expect(update.mock.calls[0]![1]).toMatchObject({ slug: 'ventas', title: 'Ventas grandes', hours: { '2': [['10:00', '19:00']], '4': [['10:00', '19:00']] }, hostIds: ['u2'] });
    expect(shown.$('[role=alert]')?.textContent).toBeTruthy();
    expect(save().disabled).toBe(false);
  });
});
