// The task detail against the double: what opening it asks for, live changes, a refused save, the
// task's files and the comments of a ticket task.
import { describe, expect, it } from 'vitest';
import { control, script } from './frame-support';
import { conversationBrowser, openAt, waitFor } from './conversation-support';
import { detail, ids, openTask, pickInto, seedFiles, seedTask, service, stored, taskRequests } from './tasks-support';
import { socketConnected } from './support/socket';

const browserOf = conversationBrowser();

describe('opening a task', () => {
  it('marks an inbox task seen, leaves another alone, and shows a change made elsewhere', async () => {
    const inbox = await seedTask({ title: 'Cargar camiones', assigneeIds: [ids.ana] });
    const other = await seedTask({ title: 'Pedir repuestos' });
    await control('/__test/issues/inbox', { userId: ids.ana, issueId: inbox.id, actorId: ids.bruno });
    const page = await openTask(browserOf(), inbox.id);
    await waitFor(async () => (await taskRequests()).some((r) => r.call === 'POST /api/v1/issues/inbox/seen'));
    const calls = await taskRequests();
    expect(calls.some((r) => r.call === `GET /api/v1/issues/${inbox.id}`)).toBe(true);
    expect(calls.find((r) => r.call === 'POST /api/v1/issues/inbox/seen')?.body).toEqual({ issueIds: [inbox.id] });

    // The change made elsewhere comes on the socket: the page must be connected to hear it.
    await socketConnected(page);
    await control(`/__test/issues/${inbox.id}/change`, { actorId: ids.bruno, patch: { title: 'Cargar los camiones hoy' } });
    await expect.poll(() => detail(page).locator('.issue-title-input').inputValue()).toBe('Cargar los camiones hoy');

    await service().clearRequests();
    await page.goto(new URL(`/asuntos?issue=${other.id}`, page.url()).toString());
    await detail(page).locator('.issue-title-input[value="Pedir repuestos"]').waitFor();
    await waitFor(async () => (await taskRequests(other.id)).some((r) => r.call === `GET /api/v1/issues/${other.id}`));
    expect((await taskRequests()).some((r) => r.call.includes('/inbox/seen'))).toBe(false);
    await page.context().close();
  });

  it('opens over the today screen from its row, leaving the address alone', async () => {
    await seedTask({ title: 'Cargar camiones', assigneeIds: [ids.ana] });
    const page = await openAt(browserOf(), '/');
    await page.locator('.today-tasks .issue-row', { hasText: 'Cargar camiones' }).click();
    await detail(page).locator('.state-bar').waitFor();
    expect(new URL(page.url()).pathname + new URL(page.url()).search).toBe('/');
    await page.keyboard.press('Escape');
    await detail(page).waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('shows a refused title save in its error line and keeps the stored title', async () => {
    const task = await seedTask({ title: 'Cargar camiones' });
    const page = await openTask(browserOf(), task.id);
    await script({ method: 'PATCH', path: `/api/v1/issues/${task.id}`, status: 403, error: { code: 'forbidden', message: 'No puedes cambiar esta tarea' } });
    const title = detail(page).locator('.issue-title-input');
    await title.fill('Otro título');
    await title.press('Enter');
    await expect.poll(() => detail(page).locator('.error-line').textContent()).toContain('No puedes cambiar esta tarea');
    expect(await title.inputValue()).toBe('Cargar camiones');
    expect((await stored(task.id)).issue.title).toBe('Cargar camiones');
    await page.context().close();
  });
});

describe('files of a task', () => {
  it('refuses a pick past 20 files before any upload', async () => {
    const task = await seedTask({ attachmentIds: await seedFiles(19) });
    const page = await openTask(browserOf(), task.id);
    await pickInto(page, '[data-testid="issue-file-input"]', [{ name: 'a.txt' }, { name: 'b.txt' }]);
    await detail(page).locator('.error-line', { hasText: 'Máximo 20 archivos por tarea.' }).waitFor();
    expect((await taskRequests(task.id)).filter((r) => r.call.startsWith('POST'))).toEqual([]);
    await page.context().close();
  });

  it('attaches none of a batch whose second upload fails', async () => {
    const task = await seedTask();
    const page = await openTask(browserOf(), task.id);
    // The first upload passes a script that only counts it; the second fails.
    await script({ method: 'POST', path: `/api/v1/issues/${task.id}/attachments`, delayMs: 0, times: 1 });
    await script({ method: 'POST', path: `/api/v1/issues/${task.id}/attachments`, status: 500, error: { code: 'internal', message: 'Se cayó' } });
    await pickInto(page, '[data-testid="issue-file-input"]', [{ name: 'a.txt' }, { name: 'b.txt' }]);
    await detail(page).locator('.error-line').waitFor();
    const uploads = (await taskRequests(task.id)).filter((r) => r.call.endsWith('/attachments'));
    expect(uploads.map((r) => r.status)).toEqual([200, 500]);
    expect((await taskRequests(task.id)).some((r) => r.call.startsWith('PATCH'))).toBe(false);
    expect((await stored(task.id)).issue.attachments).toEqual([]);
    await page.context().close();
  });

  it('names a pasted screenshot by its time, and shows files only by blob addresses', async () => {
    const task = await seedTask();
    await control('/__test/attachments', { ownerId: ids.ana, conversationId: ids.convOps, name: 'foto.png', contentType: 'image/png', base64: PNG });
    const page = await openTask(browserOf(), task.id);
    await page.locator('.task-reply textarea').evaluate((area, bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], 'image.png', { type: 'image/png' }));
      area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, PNG);
    await detail(page).locator('.task-reply .upload-chip').waitFor();
    const upload = (await service().requests(`/api/v1/issues/${task.id}/attachments`))[0]!;
    expect(upload.headers['x-file-name']).toMatch(/^captura-\d{4}-\d{2}-\d{8}\.png$/);
    await detail(page).locator('.task-reply button.primary').click();
    await detail(page).locator('.issue-comment .comment-file img').waitFor();
    const addresses = await detail(page).evaluate((el) => [
      ...[...el.querySelectorAll('img')].map((i) => i.getAttribute('src') ?? ''),
      ...[...el.querySelectorAll('a')].map((a) => a.getAttribute('href') ?? ''),
    ]);
    expect(addresses.length).toBeGreaterThan(0);
    expect(addresses.filter((a) => a.includes('/api/'))).toEqual([]);
    await page.context().close();
  });
});

describe('comments', () => {
  it('sends a ticket comment to the client only with the toggle on, and keeps the text when it fails', async () => {
    const task = await seedTask({ integrationId: 'int-1' });
    const page = await openTask(browserOf(), task.id);
    const reply = detail(page).locator('.task-reply');
    expect(await reply.locator('button.primary').textContent()).toBe('Comentar (interno)');
    await reply.locator('textarea').fill('Ya salió el pedido');
    await reply.locator('.to-client input').check();
    expect(await reply.locator('button.primary').textContent()).toBe('Enviar al cliente');
    await script({ method: 'POST', path: `/api/v1/issues/${task.id}/comments`, status: 500, error: { code: 'internal', message: 'Se cayó' } });
    await reply.locator('button.primary').click();
    await page.locator('.toast').first().waitFor();
    expect(await reply.locator('textarea').inputValue()).toBe('Ya salió el pedido');
    await reply.locator('button.primary').click();
    await detail(page).locator('.issue-comment', { hasText: 'Ya salió el pedido' }).waitFor();
    const sent = (await taskRequests(task.id)).filter((r) => r.call.endsWith('/comments'));
    expect(sent.map((r) => r.body)).toEqual([
      { body: 'Ya salió el pedido', toClient: true },
      { body: 'Ya salió el pedido', toClient: true },
    ]);
    expect(await reply.locator('textarea').inputValue()).toBe('');
    await page.context().close();
  });
});

const PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEklEQVR4nGP4z8DAwMDAxMDAAAAN/gEDVJ0RUwAAAABJRU5ErkJggg==';
