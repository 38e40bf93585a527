// The sidebar's groups tree with 5,000 conversations in 60 workspaces of 12 companies. Prints the first
// render of the tree (navigation to the painted tree), fold all and unfold all (the click on the menu
// entry to the next painted frame), and 100 `message.created` events that move rows up (the socket
// frame's arrival to the next painted frame). Figures only; targets 300 ms, 50 ms and 16 ms.
//   cd web && npx vite build && node ../bench/lists-tree.mjs
import { join } from 'node:path';
import { launchChromium, root, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const CONVERSATIONS = 5000;
const COMPANIES = 12;
const WORKSPACES = 60;
const RUNS = 5;
const EVENTS = 100;
const ANA = '0b000000-0000-4000-8000-000000000001';

const pad = (n) => String(n).padStart(5, '0');

/** Our company and eleven related ones, five workspaces each; groups spread over them, every tenth a thread. */
function widen(bootstrap) {
  const base = Date.UTC(2026, 8, 29, 15, 0, 0);
  const at = (i) => new Date(base - i * 60_000).toISOString();
  const own = bootstrap.me.primaryOrgId;
  const related = Array.from({ length: COMPANIES - 1 }, (_, i) => ({ id: `bench-o-${pad(i)}`, name: `Empresa ${i}` }));
  const workspaces = Array.from({ length: WORKSPACES }, (_, i) => {
    const company = i % COMPANIES;
    return {
      id: `bench-w-${pad(i)}`,
      name: `Espacio ${i}`,
      isOrgHome: false,
      organizationIds: company === 0 ? [own] : [own, related[company - 1].id],
      owningOrgId: own,
      counterpartName: null,
      memberIds: [bootstrap.me.id],
      myRole: 'member',
    };
  });
  const count = CONVERSATIONS - bootstrap.conversations.length;
  const groups = [];
  for (let i = 0; i < count; i++) {
    const workspaceId = workspaces[i % WORKSPACES].id;
    const thread = i % 10 === 9 ? groups[i - 1] : null;
    groups.push({
      id: `bench-g-${pad(i)}`,
      kind: 'group',
      name: `Grupo ${i % 400}`,
      workspaceId: thread ? thread.workspaceId : workspaceId,
      ...(thread ? { parentId: thread.id, deriveKind: 'thread' } : {}),
      memberIds: [bootstrap.me.id],
      unread: i % 9 === 0 ? 3 : 0,
      unreadMentions: i % 97 === 0 ? 1 : 0,
      mutedUntil: i % 13 === 0 ? '9999-12-31T00:00:00Z' : null,
      lastMessageAt: at(i * 2 + 1),
      lastMessageSeq: 10,
      lastReadSeq: i % 9 === 0 ? 7 : 10,
      lastEventSeq: 10,
    });
  }
  return {
    ...bootstrap,
    organizations: [...(bootstrap.organizations ?? []), ...related],
    workspaces: [...(bootstrap.workspaces ?? []), ...workspaces],
    conversations: [...bootstrap.conversations, ...groups],
  };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs) => `median ${median(xs).toFixed(1)} ms, max ${Math.max(...xs).toFixed(1)} ms`;

// In the page: every `message.created` frame of the socket is timed from its arrival to the painted
// frame after it.
function watchSocketFrames() {
  window.__frames = [];
  const Native = window.WebSocket;
  window.WebSocket = class extends Native {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => {
        if (typeof event.data !== 'string' || !event.data.includes('message.created')) return;
        const start = performance.now();
        requestAnimationFrame(() => setTimeout(() => window.__frames.push(performance.now() - start), 0));
      });
    }
  };
}

async function openTree(browser, service) {
  const context = await browser.newContext({ locale: 'es-CO', viewport: { width: 1280, height: 800 } });
  await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => route.abort());
  await context.route(/\/api\/v1\/bootstrap(\?|$)/, async (route) => {
    const response = await route.fetch();
    await route.fulfill({ response, json: widen(await response.json()) });
  });
  await context.addInitScript(() => {
    localStorage.setItem('tolmur:sidebarTab', 'groups');
    localStorage.setItem('tolmur:groupsView', 'tree');
    localStorage.removeItem('brondix:folded');
  });
  await context.addInitScript(watchSocketFrames);
  const page = await context.newPage();
  await page.goto(service.url + '/login');
  await page.fill('input[type="email"]', 'ana@andes.test');
  await page.fill('input[type="password"]', 'clave-segura-2026');
  await page.click('form button[type="submit"]');
  return page;
}

async function timeToTree(page) {
  await page.waitForFunction(() => document.querySelectorAll('.groups-tree .side-conv').length > 100, null, { timeout: 60_000, polling: 'raf' });
  return page.evaluate(() => {
    const ready = performance.getEntriesByName('tolmur:ready')[0]?.startTime ?? Number.NaN;
    return { navigation: performance.now(), afterReady: performance.now() - ready };
  });
}

/** Opens the ☰ menu and times the entry's click to the painted frame after it. */
function timeMenuEntry(page, label) {
  return page.evaluate(async (text) => {
    document.querySelector('.chat-sidebar .list-view-btn').click();
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    await frame();
    const entry = [...document.querySelectorAll('.ctx-menu .ctx-item')].find((el) => el.textContent.includes(text));
    const start = performance.now();
    entry.click();
    await frame();
    return performance.now() - start;
  }, label);
}

async function sendEvents(service, page) {
  for (let i = 0; i < EVENTS; i++) {
    // From the bottom of the list upwards: each message moves its group to the top of its company.
    const conversationId = `bench-g-${pad(CONVERSATIONS - 100 - i * 7)}`;
    const event = {
      type: 'message.created',
      conversationId,
      eventSeq: 11,
      message: { id: `bench-m-${i}`, conversationId, seq: 11, kind: 'text', authorId: 'bench-someone', body: `Mensaje ${i}`, createdAt: new Date(Date.UTC(2026, 8, 29, 16, 0, i)).toISOString() },
    };
    await fetch(`${service.url}/__test/socket/conv-event`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ event, userIds: [ANA] }),
    });
    await page.waitForFunction((n) => window.__frames.length >= n, i + 1, { timeout: 10_000 });
  }
  return page.evaluate(() => window.__frames);
}

const service = await startService(dist);
const browser = await launchChromium();
try {
  const render = [];
  let page = null;
  for (let i = 0; i < RUNS; i++) {
    if (page) await page.context().close();
    page = await openTree(browser, service);
    render.push(await timeToTree(page));
  }
  const rows = await page.evaluate(() => document.querySelectorAll('.groups-tree .side-conv').length);
  // The tree drawn from data in hand: the flat list's menu entry "Árbol" to the painted tree.
  const switches = [];
  for (let i = 0; i < RUNS; i++) {
    await timeMenuEntry(page, 'Lista');
    switches.push(await timeMenuEntry(page, 'Árbol'));
  }
  const fold = [];
  const unfold = [];
  for (let i = 0; i < RUNS; i++) {
    fold.push(await timeMenuEntry(page, 'Plegar todo'));
    unfold.push(await timeMenuEntry(page, 'Desplegar todo'));
  }
  // The events are timed with a light main area (the settings page), so the figure is the lists' own.
  await page.evaluate(() => {
    history.pushState(null, '', '/ajustes');
    window.dispatchEvent(new PopStateEvent('popstate'));
  });
  await page.waitForFunction(() => location.pathname === '/ajustes' && document.querySelector('.groups-tree'));
  await page.waitForTimeout(1000);
  const events = await sendEvents(service, page);
  console.log(`Groups tree with ${CONVERSATIONS} conversations in ${WORKSPACES} workspaces of ${COMPANIES} companies (${rows} rows shown), ${RUNS} runs`);
  const navigation = render.map((r) => r.navigation);
  const afterReady = render.map((r) => r.afterReady);
  console.log(`  navigation to the painted tree: ${fmt(navigation)} (${navigation.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`  from the "tolmur:ready" mark to the painted tree (the bootstrap still on its way at the mark): ${fmt(afterReady)}`);
  console.log(`  first render of the tree from the store's data, flat list to painted tree (target 300 ms): ${fmt(switches)}`);
  console.log(`  fold all, click to painted frame (target 50 ms): ${fmt(fold)}`);
  console.log(`  unfold all, click to painted frame (target 50 ms): ${fmt(unfold)}`);
  console.log(`  ${events.length} message.created moving rows, settings page in the main area, arrival to painted frame (target 16 ms): ${fmt(events)}`);
} finally {
  await browser.close();
  service.stop();
}
