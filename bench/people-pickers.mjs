// The people pickers with 2,000 more people in the bootstrap, all colleagues of Ana's company: the time
// to open the add-people dialog (from the details panel) and the new group dialog (from the groups tree),
// click to the painted list of people, and the keystroke-to-next-frame time of the add-people search and
// of the new group dialog's name field, which redraws its people list. Figures only; targets 100 ms to
// open, 16 ms median and 33 ms max per keystroke.
//   cd web && npm run build && node ../bench/people-pickers.mjs
import { join } from 'node:path';
import { closeModal, root, signedInPage, startService, timeKeystrokes } from './service-double.mjs';

const dist = join(root, 'web/dist');
const PEOPLE = 2000;
const RUNS = 5;
const CONV_PUERTO = '0d000000-0000-4000-8000-000000000003';
const QUERY = 'persona 1';

function widen(bootstrap) {
  const orgId = bootstrap.me.primaryOrgId;
  const people = Array.from({ length: PEOPLE }, (_, i) => ({
    id: `bench-p-${String(i).padStart(5, '0')}`,
    name: `Persona ${i} Apellido`,
    kind: 'human',
    orgId,
    title: i % 3 === 0 ? 'Analista' : 'Coordinación',
    area: i % 5 === 0 ? 'Bodega' : null,
    email: `persona${i}@andes.test`,
  }));
  return { ...bootstrap, people: [...(bootstrap.people ?? []), ...people] };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs) => `median ${median(xs).toFixed(1)} ms, max ${Math.max(...xs).toFixed(1)} ms`;

/** Clicks what opens a dialog and waits, frame by frame, for its first person to be painted. */
function timeOpen(page, opener) {
  return page.evaluate(async (selector) => {
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const start = performance.now();
    document.querySelector(selector).click();
    while (!document.querySelector('.modal [data-person]')) await frame();
    return performance.now() - start;
  }, opener);
}

const service = await startService(dist);
const { browser, page } = await signedInPage(service, widen, { viewport: { width: 1280, height: 800 } });
try {
  await page.waitForSelector('.shell');
  await page.evaluate((to) => {
    localStorage.setItem('tolmur:sidebarTab', 'groups');
    localStorage.setItem('tolmur:groupsView', 'tree');
    history.pushState(null, '', to);
    dispatchEvent(new PopStateEvent('popstate'));
  }, `/c/${CONV_PUERTO}`);
  await page.waitForSelector('.conv-details');
  const addOpen = [];
  const addKeys = [];
  for (let i = 0; i < RUNS; i++) {
    addOpen.push(await timeOpen(page, '.conv-details [data-add-people]'));
    addKeys.push(...(await timeKeystrokes(page, '.modal input', QUERY)).frames);
    await closeModal(page);
  }
  await page.reload();
  await page.waitForSelector('.chat-sidebar .tree-new');
  const newOpen = [];
  const newKeys = [];
  for (let i = 0; i < RUNS; i++) {
    newOpen.push(await timeOpen(page, '.chat-sidebar .tree-new'));
    newKeys.push(...(await timeKeystrokes(page, '.modal input[required]', 'Obra calle 80')).frames);
    await closeModal(page);
  }
  console.log(`People pickers with ${PEOPLE} more people in the bootstrap, ${RUNS} runs`);
  console.log(`  add-people dialog, click to painted people (target 100 ms): ${fmt(addOpen)}`);
  console.log(`  add-people search, keystroke to next frame (target 16 ms median, 33 ms max): ${fmt(addKeys)}`);
  console.log(`  new group dialog, click to painted people (target 100 ms): ${fmt(newOpen)}`);
  console.log(`  new group name with its people list, keystroke to next frame (target 16 ms median, 33 ms max): ${fmt(newKeys)}`);
} finally {
  await browser.close();
  service.stop();
}
