// Shared steps of the task browser tests: tasks and files stored in the double, a signed-in page with
// a task's detail open, and the task requests the page sent.
import type { Browser, Page } from 'playwright-core';
import { control, serviceUrl } from './frame-support';
import { clearingRequests, ids, service } from './conversation-support';
import { layoutPage } from './layout-support';

export { ids, service };

/** The agent Qx, a member of Operaciones. */
export const agentQx = '0b000000-0000-4000-8000-0000000000a1';

/** Carla's team chat, which Ana is not in. */
export const convCaribe = '0d000000-0000-4000-8000-000000000005';

export interface SeededTask {
  id: string;
  title: string;
  attachments: { id: string; name: string }[];
}

/** A task stored as Ana made it in Operaciones, with any fields laid over. */
export const seedTask = (fields: Record<string, unknown> = {}) =>
  control('/__test/issues', { createdBy: ids.ana, conversationId: ids.convOps, title: 'Revisar la flota', ...fields }) as Promise<SeededTask>;

/** `count` small text files stored as Ana's uploads to Operaciones; answers their ids. */
export async function seedFiles(count: number, name = (n: number) => `nota${n}.txt`): Promise<string[]> {
  const made = await Promise.all(
    Array.from({ length: count }, (_v, n) =>
      control('/__test/attachments', { ownerId: ids.ana, conversationId: ids.convOps, name: name(n), contentType: 'text/plain', base64: 'aG9sYQ==' }),
    ),
  );
  return (made as { id: string }[]).map((a) => a.id);
}

export const detail = (page: Page) => page.locator('.modal:has(.issue-detail)');

/** A signed-in page on a chat with the task's detail opened from the address. */
export async function openTask(browser: Browser, taskId: string, path = `/c/${ids.convOps}?issue=${taskId}`): Promise<Page> {
  const page = await layoutPage(browser, { path, prepare: clearingRequests(undefined) });
  await detail(page).locator('.state-bar').waitFor();
  return page;
}

/** The task requests the page made, as "METHOD /path" with their bodies. */
export async function taskRequests(taskId?: string) {
  const all = await service().requests('/api/v1/issues');
  return all.filter((r) => !taskId || r.url.includes(taskId)).map((r) => ({ call: `${r.method} ${r.url}`, body: r.body as Record<string, unknown>, status: r.status }));
}

/** The task and its comments and history as the double keeps them. */
export async function stored(taskId: string) {
  const res = await fetch(`${serviceUrl()}/__test/issues/${taskId}`);
  return (await res.json()) as { issue: Record<string, unknown>; events: { kind: string; payload: Record<string, unknown> }[] };
}

/** Pick files in the hidden file input of a part of the detail. */
export async function pickInto(page: Page, selector: string, files: { name: string; type?: string; text?: string }[]) {
  await page.locator(selector).setInputFiles(
    files.map((f) => ({ name: f.name, mimeType: f.type ?? 'text/plain', buffer: Buffer.from(f.text ?? 'contenido') })),
  );
}

/** A signed-in page on the tasks screen, its first load of tasks answered. */
export async function openIssues(browser: Browser, path = '/asuntos'): Promise<Page> {
  const page = await layoutPage(browser, { path });
  await page.locator('.issues-board[data-loaded="1"] .issues-toolbar').waitFor();
  await service().clearRequests();
  return page;
}
