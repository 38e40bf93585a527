// What other features put on a conversation's screens, against the double: the composer's "+" entries
// and what each opens, the text box's placeholder in a side chat and under a topic, a voice note's
// suggested task, the new meeting of the conversation's menu, and the create buttons of the calendar's head.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { PNG } from './attachments-support';
import { area, asAna, menuItem, openChat } from './composer-support';
import { conversationBrowser, ids, openAt, seed } from './conversation-support';
import { control, waitForPath } from './frame-support';
import { openChatOptions } from './head-support';
import { layoutPage, overrideBootstrap } from './layout-support';
import { seedTask } from './tasks-support';

const browserOf = conversationBrowser();
const CARLA = { email: 'carla@caribe.test', password: 'clave-segura-2026' };

const plusLabels = async (page: Page) => {
  await page.locator('.composer button[aria-label="Adjuntar y crear"]').click();
  return page.locator('.ctx-item').allTextContents();
};
const dialogNamed = (page: Page, name: string) => page.getByRole('dialog', { name });

describe('the composer\'s "+" menu', () => {
  it('offers the meetings, mail, WhatsApp and a new task in order, each opening its own', async () => {
    const page = await openChat(browserOf(), ids.convOps);
    expect(await plusLabels(page)).toEqual([
      'Adjuntar y crear', '🖼Fotos y videos', '📎Archivos', '⤓Importar de otra app',
      '📹Reunión ahora', '📅Agendar reunión con enlace', '🗓Agendar en el calendario',
      '✉Traer un correo', '📱Traer un chat de WhatsApp', '◆Nueva tarea',
    ]);
    await menuItem(page, 'Nueva tarea').click();
    const dialog = dialogNamed(page, 'Nueva tarea');
    await dialog.waitFor();
    await dialog.getByRole('button', { name: 'Cancelar' }).click();
    await dialog.waitFor({ state: 'detached' });

    await plusLabels(page);
    await menuItem(page, 'Traer un chat de WhatsApp').click();
    await waitForPath(page, '/whatsapp');
    await page.context().close();
  });

  it('offers no new task where the user is a guest of the space', async () => {
    const page = await openChat(browserOf(), ids.convPuerto, { who: CARLA });
    const labels = await plusLabels(page);
    expect(labels).toContain('✉Traer un correo');
    expect(labels.some((label) => label.includes('Nueva tarea'))).toBe(false);
    await page.context().close();
  });

  it('in a side chat about a task adds a sub-task to that task, and names the one person it goes to', async () => {
    const task = await seedTask({ title: 'Revisar contratos' });
    const side = (await asAna('POST', `/api/v1/conversations/${ids.convOps}/side`, { userIds: [ids.bruno], issueId: task.id })) as { id: string };
    const page = await openChat(browserOf(), side.id);
    expect(await area(page).getAttribute('placeholder')).toBe('Escribe a Bruno en privado…');
    expect((await plusLabels(page)).at(-1)).toBe('＋Subtarea de esta tarea');
    await menuItem(page, 'Subtarea de esta tarea').click();
    await dialogNamed(page, 'Subtareas de «Revisar contratos»').waitFor();
    await page.context().close();
  });
});

describe("the composer's placeholder", () => {
  it('names the topic the view is filtered by, and the conversation again without a filter', async () => {
    await seed(ids.convOps, { messages: [{ authorId: ids.bruno, body: 'hola' }], reads: { [ids.ana]: 1 }, topics: [{ id: 'rutas', name: 'Rutas', icon: '🚚' }] });
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    expect(await area(page).getAttribute('placeholder')).toBe('Escribe a Operaciones…');
    await page.locator('.topic-bar [data-topic="rutas"]').click();
    await expect.poll(() => area(page).getAttribute('placeholder')).toBe('Escribe en Rutas…');
    await page.context().close();
  });
});

describe("a voice note's suggested task", () => {
  async function noteWithTask(): Promise<void> {
    const note = (await control('/__test/attachments', {
      ownerId: ids.ana, conversationId: ids.convPuerto, name: 'nota.webm', contentType: 'audio/webm', kind: 'voice', base64: PNG, durationMs: 4000,
      transcript: { status: 'done', text: 'Hay que llamar al cliente.', summary: 'Llamada pendiente', suggestedIssue: 'Llamar al cliente' },
    })) as { id: string };
    // The chat's history starts after its first message.
    await seed(ids.convPuerto, { messages: [{ authorId: ids.carla, body: 'Contenedor confirmado.' }, { authorId: ids.ana, body: '', attachmentIds: [note.id] }] });
  }

  it('opens the new-task dialog with the suggested title', async () => {
    await noteWithTask();
    const page = await openChat(browserOf(), ids.convPuerto);
    await page.locator('.voice-issue', { hasText: '◆ Crear asunto: Llamar al cliente' }).click();
    const dialog = dialogNamed(page, 'Nueva tarea');
    await dialog.waitFor();
    expect(await dialog.locator('input').first().inputValue()).toBe('Llamar al cliente');
    await page.context().close();
  });

  it('is not offered to a guest of the space, who cannot make tasks there', async () => {
    await noteWithTask();
    const page = await openChat(browserOf(), ids.convPuerto, { who: CARLA });
    await page.locator('.voice-summary').waitFor();
    expect(await page.locator('.voice-issue').count()).toBe(0);
    await page.context().close();
  });
});

describe("the conversation's menu", () => {
  const headMenu = async (page: Page) => {
    const panel = await openChatOptions(page);
    await panel.locator('.conv-menu').click();
    return page.locator('.ctx-menu [role="menuitem"], .ctx-menu [role="separator"]').evaluateAll((items) =>
      items.map((item) => (item.getAttribute('role') === 'menuitem' ? (item.textContent ?? '') : '—')),
    );
  };

  it('offers a new meeting just before the copy link, which opens the event editor', async () => {
    const page = await openChat(browserOf(), ids.convOps);
    const items = await headMenu(page);
    const meeting = items.indexOf('📅Programar una reunión');
    expect(items.slice(meeting, meeting + 3)).toEqual(['📅Programar una reunión', '—', '🔗Copiar enlace']);
    await menuItem(page, 'Programar una reunión').click();
    await dialogNamed(page, 'Nueva reunión').waitFor();
    await page.context().close();
  });

  it("is the menu of the conversation's rows too", async () => {
    const page = await layoutPage(browserOf(), { path: '/grupos' });
    await page.locator(`.page a[href$="/c/${ids.convOps}"]`).first().click({ button: 'right' });
    await menuItem(page, 'Programar una reunión').click();
    await dialogNamed(page, 'Nueva reunión').waitFor();
    await page.context().close();
  });

  it('offers no new meeting to someone who cannot post', async () => {
    await overrideBootstrap({ conversations: { [ids.convOps]: { canPost: false } } });
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    const items = await headMenu(page);
    expect(items).toContain('🔗Copiar enlace');
    expect(items.some((item) => item.includes('Programar una reunión'))).toBe(false);
    await page.context().close();
  });
});

describe("the calendar's head", () => {
  it('carries the quick actions beside the new-meeting button', async () => {
    const page = await layoutPage(browserOf(), { path: '/agenda' });
    const head = page.locator('.agenda-page .page-head');
    await head.locator('.quick-actions .quick-compose').waitFor();
    await head.locator('.quick-create').click();
    await menuItem(page, 'Nuevo grupo').waitFor();
    await page.keyboard.press('Escape');
    await head.locator('.quick-compose').click();
    await page.locator('.modal').first().waitFor();
    await page.context().close();
  });
});
