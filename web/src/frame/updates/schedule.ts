// One check at a time, only while the page is visible: at once, every five minutes, on focus and
// on every visibility change.
const EVERY_MS = 300_000;

export function scheduleChecks(check: () => Promise<void>): () => void {
  let busy = false;
  const run = () => {
    if (busy || document.visibilityState !== 'visible') return;
    busy = true;
    check()
      .catch(() => undefined)
      .finally(() => {
        busy = false;
      });
  };
  run();
  const timer = setInterval(run, EVERY_MS);
  document.addEventListener('visibilitychange', run);
  window.addEventListener('focus', run);
  return () => {
    clearInterval(timer);
    document.removeEventListener('visibilitychange', run);
    window.removeEventListener('focus', run);
  };
}
