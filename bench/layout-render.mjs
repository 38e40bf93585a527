// The layout with a large bootstrap: 5,000 conversations and 2,000 people. Prints the time from
// navigation until the sidebar list has rendered, and the time per keystroke of the sidebar search
// (input to the next painted frame). Figures only.
//   cd web && npx vite build && node ../bench/layout-render.mjs
import { join } from 'node:path';
import { root, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const CONVERSATIONS = 5000;
const PEOPLE = 2000;
const RUNS = 5;
const QUERY = 'persona 12';

/** The double's bootstrap with 2,000 more people, a direct chat with each, and groups up to 5,000 conversations. */
function widen(bootstrap) {
  const me = bootstrap.me.id;
  const ws = bootstrap.workspaces?.[0]?.id ?? null;
  const org = bootstrap.me.primaryOrgId;
  const base = Date.UTC(2026, 8, 29, 15, 0, 0);
  const at = (i) => new Date(base - i * 60_000).toISOString();
  const people = Array.from({ length: PEOPLE }, (_, i) => ({
    id: `bench-p-${String(i).padStart(5, '0')}`,
    name: `Persona ${i} Apellido${i % 37}`,
    kind: 'human',
    orgId: org,
    title: i % 3 === 0 ? 'Analista' : null,
  }));
  const directs = people.map((p, i) => ({
    id: `bench-d-${String(i).padStart(5, '0')}`,
    kind: 'direct',
    memberIds: [me, p.id],
    unread: i % 11 === 0 ? 2 : 0,
    lastMessageAt: at(i),
    lastHumanPreview: { authorId: p.id, body: `Mensaje ${i}`, createdAt: at(i) },
  }));
  const groupCount = CONVERSATIONS - bootstrap.conversations.length - directs.length;
  const groups = Array.from({ length: groupCount }, (_, i) => ({
    id: `bench-g-${String(i).padStart(5, '0')}`,
    kind: 'group',
    name: `Grupo de prueba ${i}`,
    workspaceId: ws,
    memberIds: [me],
    unread: i % 9 === 0 ? 3 : 0,
    unreadMentions: i % 97 === 0 ? 1 : 0,
    lastMessageAt: at(i * 2 + 1),
  }));
  return {
    ...bootstrap,
    people: [...(bootstrap.people ?? []), ...people],
    conversations: [...bootstrap.conversations, ...directs, ...groups],
  };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs) => `median ${median(xs).toFixed(0)} ms, max ${Math.max(...xs).toFixed(0)} ms`;

async function timeToList(page) {
  await page.waitForFunction(() => document.querySelectorAll('.side-scroll .side-conv').length > 100, null, { timeout: 60_000, polling: 'raf' });
  return page.evaluate(() => performance.now());
}

/** Types the query one character at a time; each step lasts from the input until the frame after it. */
function typeQuery(page, query) {
  return page.evaluate(async (text) => {
    const input = document.querySelector('.chat-sidebar .search-field input');
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const steps = [];
    for (let i = 1; i <= text.length; i++) {
      const start = performance.now();
      setValue.call(input, text.slice(0, i));
      input.dispatchEvent(new Event('input', { bubbles: true }));
      await frame();
      steps.push(performance.now() - start);
    }
    setValue.call(input, '');
    input.dispatchEvent(new Event('input', { bubbles: true }));
    await frame();
    return steps;
  }, query);
}

const service = await startService(dist);
const { browser, page } = await signedInPage(service, widen, { viewport: { width: 1280, height: 800 } });
try {
  await timeToList(page);
  const render = [];
  for (let i = 0; i < RUNS; i++) {
    await page.reload();
    render.push(await timeToList(page));
  }
  const rows = await page.evaluate(() => document.querySelectorAll('.side-scroll .side-conv').length);
  const keystrokes = [];
  for (let i = 0; i < RUNS; i++) keystrokes.push(...(await typeQuery(page, QUERY)));
  console.log(`Layout with ${CONVERSATIONS} conversations and ${PEOPLE} more people (${rows} sidebar rows), ${RUNS} runs`);
  console.log(`  navigation to the rendered sidebar list: ${fmt(render)} (${render.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`  sidebar search, per keystroke of "${QUERY}" (${keystrokes.length} keystrokes): ${fmt(keystrokes)}`);
} finally {
  await browser.close();
  service.stop();
}
