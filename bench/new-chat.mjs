// The new chat dialog with 2,000 more people in the bootstrap, spread over Ana's company and a second
// one: each keystroke of its search field to the next painted frame, typing a query that first matches
// most people and narrows to a few, with nobody selected (chats, groups and people searched) and with two
// people selected (people only, the chips drawn). Figures only; target 16 ms per keystroke.
//   cd web && npm run build && node ../bench/new-chat.mjs
import { join } from 'node:path';
import { closeModal, median, root, signedInPage, startService, timeKeystrokes } from './service-double.mjs';

const dist = join(root, 'web/dist');
const PEOPLE = 2000;
const RUNS = 5;
const QUERY = 'persona 12';
const FIELD = '.modal .compose-input';

function widen(bootstrap) {
  const mine = bootstrap.me.primaryOrgId;
  const other = (bootstrap.organizations ?? []).find((o) => o.id !== mine)?.id ?? mine;
  const people = Array.from({ length: PEOPLE }, (_, i) => ({
    id: `bench-p-${String(i).padStart(5, '0')}`,
    name: `Persona ${i} Apellido`,
    kind: 'human',
    orgId: i % 4 === 0 ? other : mine,
    title: i % 3 === 0 ? 'Analista' : 'Coordinación',
    area: i % 5 === 0 ? 'Bodega' : null,
    email: `persona${i}@andes.test`,
  }));
  return { ...bootstrap, people: [...(bootstrap.people ?? []), ...people] };
}

const fmt = (xs) => `median ${median(xs).toFixed(1)} ms, max ${Math.max(...xs).toFixed(1)} ms`;

async function openDialog(page) {
  await page.keyboard.press('Control+k');
  await page.waitForSelector('.modal .compose-input');
  await page.waitForSelector('.modal [data-person]');
}

const service = await startService(dist);
const { browser, page } = await signedInPage(service, widen, { viewport: { width: 1280, height: 800 } });
try {
  await page.waitForSelector('.shell');
  const searching = { frames: [], scripts: [] };
  const selecting = { frames: [], scripts: [] };
  const add = (into, got) => {
    into.frames.push(...got.frames);
    into.scripts.push(...got.scripts);
  };
  for (let i = 0; i < RUNS; i++) {
    await openDialog(page);
    add(searching, await timeKeystrokes(page, FIELD, QUERY));
    await closeModal(page);

    await openDialog(page);
    // Two people picked by click; the field then searches people only, beside their chips.
    for (let n = 0; n < 2; n++) await page.locator('.modal [data-person^="bench-p-"]:not(.is-on)').first().click();
    await page.waitForFunction(() => document.querySelectorAll('.modal [data-chip]').length === 2);
    add(selecting, await timeKeystrokes(page, FIELD, QUERY));
    await closeModal(page);
  }
  console.log(`New chat dialog with ${PEOPLE} more people in the bootstrap, ${RUNS} runs of "${QUERY}"`);
  console.log(`  search with nobody selected, keystroke to next frame (target 16 ms): ${fmt(searching.frames)}`);
  console.log(`    of which the page's script (the lists and their render): ${fmt(searching.scripts)}`);
  console.log(`  search beside two chips, keystroke to next frame (target 16 ms): ${fmt(selecting.frames)}`);
  console.log(`    of which the page's script: ${fmt(selecting.scripts)}`);
} finally {
  await browser.close();
  service.stop();
}
