// Answers that land after a newer change reached the store: the double holds the request, the change
// comes over the socket meanwhile, and the older answer must not take its place.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { control } from './frame-support';
import { double } from './support/double';
import { fixture } from './support/features';
import { harnessSuite, idleLoadsDone, login, people, waitInPage } from './support/session';
import { waitOnline } from './support/socket';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const suite = harnessSuite(serviceUrl);

let ana: Page;
beforeEach(async () => {
  ({ page: ana } = await suite.open());
  await login(ana, people.ana.email);
  await waitOnline(ana);
  await idleLoadsDone(service.requests);
});

describe('tasks', () => {
  it('a list answer that lands after the change of a task keeps the changed copy', async () => {
    const task = (await control('/__test/issues', { createdBy: people.ana.id, conversationId: fixture.convOps, title: 'Revisar la flota' })) as { id: string; updatedAt: string };
    const path = `/api/v1/issues?conversationId=${fixture.convOps}`;
    const older = { ...task, updatedAt: '2026-01-01T00:00:00.000Z' };
    const list = await service.script({ method: 'GET', path, hold: true, status: 200, body: { issues: [older] } });
    await ana.evaluate((id) => {
      (window as unknown as { listed: Promise<unknown> }).listed = window.clientStore!.loadIssues({ conversationId: id });
    }, fixture.convOps);
    await service.held(list.id);
    await control(`/__test/issues/${task.id}/change`, { actorId: people.bruno.id, patch: { title: 'Revisar la flota hoy' } });
    await waitInPage(ana, () => Object.values(window.clientStore!.getState().issues).some((i) => i.title === 'Revisar la flota hoy'));
    await service.release(list.id);
    await ana.evaluate(() => (window as unknown as { listed: Promise<unknown> }).listed);
    expect(await ana.evaluate((id) => window.clientStore!.getState().issues[id]?.title, task.id)).toBe('Revisar la flota hoy');
  });
});
