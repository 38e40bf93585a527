// Steps of the scrolling benchmarks over a conversation's list: real wheel input at a steady speed, and
// the frames the page drew meanwhile.

/** Frame deltas and the most rows in the page, collected in the page from now until `stopFrames`. */
export function startFrames(page) {
  return page.locator('.conv-list').evaluate((list) => {
    const probe = { deltas: [], rows: 0, running: true };
    window.__frames = probe;
    let last = performance.now();
    const tick = (now) => {
      probe.deltas.push(now - last);
      last = now;
      probe.rows = Math.max(probe.rows, list.querySelectorAll('.msg').length);
      if (probe.running) requestAnimationFrame(tick);
    };
    requestAnimationFrame((now) => {
      last = now;
      requestAnimationFrame(tick);
    });
  });
}

export const stopFrames = (page) =>
  page.evaluate(() => {
    window.__frames.running = false;
    return { deltas: window.__frames.deltas, rows: window.__frames.rows };
  });

const scrollTop = (page) => page.locator('.conv-list').evaluate((l) => l.scrollTop);
const atBottom = (page) => page.locator('.conv-list').evaluate((l) => l.scrollHeight - l.scrollTop - l.clientHeight < 1);

/** Real wheel input over the list at a steady speed one way, until its end or the cap; the pixels moved. */
export async function scrollWay(page, direction, speed, limit) {
  const box = await page.locator('.conv-list').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const start = await scrollTop(page);
  let last = performance.now();
  let sent = 0;
  for (;;) {
    await new Promise((r) => setTimeout(r, 16));
    const now = performance.now();
    const step = (speed * (now - last)) / 1000;
    last = now;
    await page.mouse.wheel(0, direction * step);
    sent += step;
    if (sent >= limit) break;
    if (sent % 2000 < step) {
      const top = await scrollTop(page);
      if (direction < 0 ? top <= 0 : await atBottom(page)) break;
    }
  }
  return Math.abs((await scrollTop(page)) - start);
}

/** Starts keeping the durations of the page's long animation frames. */
export const observeLongFrames = (page) =>
  page.evaluate(() => {
    window.__loaf = [];
    new PerformanceObserver((list) => window.__loaf.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'long-animation-frame', buffered: false });
  });

export const longFrames = (page) => page.evaluate(() => window.__loaf);
