// The state bar and the detail's footer against the double: returning with a note, a change whose
// comment went out before its status change failed, waiting on another company, history, the link,
// dropping and deleting.
import { describe, expect, it } from 'vitest';
import { control, script } from './frame-support';
import { conversationBrowser, waitFor } from './conversation-support';
import { detail, ids, openTask, pickInto, seedTask, service, stored, taskRequests } from './tasks-support';

const browserOf = conversationBrowser();
const agentQx = '0b000000-0000-4000-8000-0000000000a1';
const chip = (page: Parameters<typeof detail>[0], text: string) => detail(page).locator('.state-bar-chips button', { hasText: text });
const changes = async (id: string) => (await taskRequests(id)).filter((r) => r.call.startsWith('PATCH') || r.call.startsWith('POST'));

describe('state bar', () => {
  it('refuses a return without a note, and sends the note with the return', async () => {
    const task = await seedTask({ assigneeIds: [ids.bruno], review: 'pending', reviewRequestedBy: ids.bruno });
    const page = await openTask(browserOf(), task.id);
    await chip(page, 'Pedir corrección').click();
    await detail(page).locator('.error-line', { hasText: 'Escribe por qué la devuelves.' }).waitFor();
    expect(await changes(task.id)).toEqual([]);
    await detail(page).locator('.state-bar-note textarea').fill('Falta la foto del remolque');
    await chip(page, 'Pedir corrección').click();
    await detail(page).locator('.state-bar.is-returned').waitFor();
    expect((await changes(task.id)).map((r) => r.body)).toEqual([{ review: 'changes', reviewNote: 'Falta la foto del remolque' }]);
    await page.context().close();
  });

  it('sends the files of a note as one comment, and after a failed start tries only the start again', async () => {
    const task = await seedTask({ assigneeIds: [ids.ana] });
    const page = await openTask(browserOf(), task.id);
    await pickInto(page, '.state-bar-note input[type="file"]', [{ name: 'evidencia.txt' }]);
    await detail(page).locator('.state-bar-note .upload-chip').waitFor();
    const fileId = (await service().requests(`/api/v1/issues/${task.id}/attachments`))[0]!;
    await script({ method: 'PATCH', path: `/api/v1/issues/${task.id}`, status: 500, error: { code: 'internal', message: 'Se cayó' } });
    await chip(page, 'Empezar').click();
    await detail(page).locator('.error-line').waitFor();
    await chip(page, 'Empezar').click();
    await detail(page).locator('.state-bar.is-processing').waitFor();
    const sent = (await changes(task.id)).filter((r) => !r.call.endsWith('/attachments'));
    expect(sent.map((r) => r.call)).toEqual([`POST /api/v1/issues/${task.id}/comments`, `PATCH /api/v1/issues/${task.id}`, `PATCH /api/v1/issues/${task.id}`]);
    expect(sent[0]!.body).toEqual({ body: '', attachmentIds: [expect.any(String)] });
    expect(sent[2]!.body).toEqual({ status: 'in_progress' });
    expect(fileId.status).toBe(200);
    expect((await stored(task.id)).events.filter((e) => e.kind === 'comment')).toHaveLength(1);
    expect(await detail(page).locator('.state-bar-note .upload-chip').count()).toBe(0);
    await page.context().close();
  });

  it('waits for a file to upload, then says files need a note before sending them to review, and sends them with one', async () => {
    const task = await seedTask({ assigneeIds: [ids.ana], status: 'in_progress' });
    const page = await openTask(browserOf(), task.id);
    const upload = await service().script({ method: 'POST', path: `/api/v1/issues/${task.id}/attachments*`, hold: true });
    await pickInto(page, '.state-bar-note input[type="file"]', [{ name: 'captura.txt' }]);
    await service().held(upload.id);
    expect(await chip(page, 'Pasar a revisión').isDisabled()).toBe(true);
    await service().release(upload.id);
    await detail(page).locator('.state-bar-note .upload-chip').waitFor();
    await chip(page, 'Pasar a revisión').click();
    await detail(page).locator('.error-line', { hasText: 'Los archivos van con una nota: escribe una o quítalos.' }).waitFor();
    expect((await changes(task.id)).filter((r) => !r.call.endsWith('/attachments'))).toEqual([]);
    await detail(page).locator('.state-bar-note textarea').fill('Listo, mira la captura');
    await chip(page, 'Pasar a revisión').click();
    await detail(page).locator('.state-bar.is-review').waitFor();
    const [sent] = (await changes(task.id)).filter((r) => !r.call.endsWith('/attachments'));
    expect(sent!.body).toEqual({ review: 'pending', reviewNote: 'Listo, mira la captura', reviewAttachmentIds: [expect.any(String)] });
    await page.context().close();
  });

  it('sends a comment only once its file is up, and with it', async () => {
    const task = await seedTask({ assigneeIds: [ids.ana] });
    const page = await openTask(browserOf(), task.id);
    const upload = await service().script({ method: 'POST', path: `/api/v1/issues/${task.id}/attachments*`, hold: true });
    await detail(page).locator('.task-reply textarea').fill('Va la foto');
    await pickInto(page, '.task-reply input[type="file"]', [{ name: 'foto.txt' }]);
    await service().held(upload.id);
    const send = detail(page).locator('.task-reply button.primary');
    expect(await send.isDisabled()).toBe(true);
    await service().release(upload.id);
    await detail(page).locator('.task-reply .upload-chip').waitFor();
    await send.click();
    await expect.poll(async () => (await changes(task.id)).filter((r) => r.call.endsWith('/comments')).map((r) => r.body)).toEqual([
      { body: 'Va la foto', attachmentIds: [expect.any(String)] },
    ]);
    await page.context().close();
  });

  it('gives a waiting task to the agent once its failed hand-over is tried again', async () => {
    const task = await seedTask({ assigneeIds: [] });
    const page = await openTask(browserOf(), task.id);
    await detail(page).locator('.state-bar-note textarea').waitFor({ state: 'detached' });
    const give = chip(page, 'Pasar a Qx');
    expect(await give.getAttribute('class')).toContain('primary');
    expect(await chip(page, 'La tomo yo').getAttribute('class')).not.toContain('primary');
    await script({ method: 'PATCH', path: `/api/v1/issues/${task.id}`, status: 503, error: { code: 'unavailable', message: 'Sin servicio' } });
    await give.click();
    await detail(page).locator('.error-line').waitFor();
    await give.click();
    await detail(page).locator('.state-bar.is-assigned').waitFor();
    const patches = (await changes(task.id)).filter((r) => r.call.startsWith('PATCH'));
    expect(patches.map((r) => r.body)).toEqual([{ assigneeIds: [agentQx] }, { assigneeIds: [agentQx] }]);
    await page.context().close();
  });

  it('offers the companies of the chat to a blocked task and marks the one waited on', async () => {
    const task = await seedTask({ conversationId: ids.convPuerto, status: 'waiting', assigneeIds: [ids.ana] });
    const page = await openTask(browserOf(), task.id, `/c/${ids.convPuerto}?issue=${task.id}`);
    const orgs = detail(page).locator('.state-bar-orgs button');
    await expect.poll(() => orgs.allTextContents()).toEqual(['Andes Logística', 'Caribe Textiles']);
    await orgs.nth(1).click();
    await expect.poll(() => orgs.nth(1).getAttribute('aria-pressed')).toBe('true');
    expect((await changes(task.id)).map((r) => r.body)).toEqual([{ waitingOnOrgId: '0a000000-0000-4000-8000-000000000002' }]);
    await page.context().close();
  });
});

describe('footer', () => {
  it('lists the history, copies the link, drops with undo and deletes with the sub-tasks', async () => {
    const task = await seedTask({ title: 'Inventario', originMessageId: 'm-1', originMessageSeq: 1 });
    await control(`/__test/issues/${task.id}/change`, { actorId: ids.bruno, patch: { status: 'in_progress', dueDate: '2030-03-04' } });
    for (const title of ['Bodega norte', 'Bodega sur']) await seedTask({ title, parentIssueId: task.id });
    const page = await openTask(browserOf(), task.id);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const footer = detail(page).locator('.issue-footer');
    await footer.locator('button', { hasText: 'Ver cambios (3)' }).click();
    await expect.poll(() => detail(page).locator('.issue-history li').allTextContents()).toEqual([
      expect.stringMatching(/^Ana Restrepo creó la tarea · /),
      expect.stringMatching(/^Bruno Salazar cambió el estado a En curso · /),
      expect.stringMatching(/^Bruno Salazar cambió la fecha a 4 de mar · /),
    ]);

    await footer.locator('button', { hasText: 'Copiar enlace' }).click();
    await page.locator('.toast', { hasText: 'Enlace de la tarea copiado' }).waitFor();
    const origin = new URL(page.url()).origin;
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(`${origin}/asuntos?issue=${task.id}`);

    await footer.locator('button', { hasText: 'Descartar tarea' }).click();
    const dropped = page.locator('.toast', { hasText: 'Tarea descartada' });
    await dropped.locator('button', { hasText: 'Deshacer' }).click();
    await waitFor(async () => (await stored(task.id)).issue.status === 'in_progress');

    let asked = '';
    page.once('dialog', (dialog) => {
      asked = dialog.message();
      void dialog.accept();
    });
    await footer.locator('button', { hasText: 'Eliminar' }).click();
    await detail(page).waitFor({ state: 'detached' });
    expect(asked).toBe('¿Eliminar «Inventario» y sus 2 subtareas? Se borran sus comentarios y archivos. No se puede deshacer.');
    expect((await taskRequests(task.id)).filter((r) => r.call.startsWith('DELETE')).map((r) => r.status)).toEqual([200]);
    await page.context().close();
  });

  it('says when the message a task came from is outside the history', async () => {
    const task = await seedTask({ originMessageId: 'm-1', originMessageSeq: 2 });
    await control('/__test/bootstrap-overrides', { userId: ids.ana, conversations: { [ids.convOps]: { historyFromSeq: 3 } } });
    const page = await openTask(browserOf(), task.id);
    await detail(page).locator('.issue-footer', { hasText: 'El mensaje de origen quedó fuera de tu historial' }).waitFor();
    expect(await detail(page).locator('.issue-footer button', { hasText: 'Ver mensaje de origen' }).count()).toBe(0);
    await page.context().close();
  });
});
