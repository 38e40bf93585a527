// The page's first script. The start screen of index.html is painted before the app's script is run:
// evaluating that script takes the main thread for a few hundred milliseconds, and a page whose
// scripts run first shows nothing until they end. The app's files are already loading (the page
// preloads them); this waits for the logo and one frame, then runs them. A page that is not shown
// (started in the tray, a tab behind others) has no frames to wait for: it runs them at once, or as
// soon as it is hidden.
function shown(): Promise<void> {
  const logo = document.querySelector<HTMLImageElement>('.start-screen img');
  if (!logo || document.visibilityState !== 'visible') return Promise.resolve();
  return new Promise((resolve) => {
    const go = () => {
      document.removeEventListener('visibilitychange', go);
      resolve();
    };
    document.addEventListener('visibilitychange', go);
    void logo
      .decode()
      .catch(() => undefined)
      .then(() => requestAnimationFrame(() => setTimeout(go)));
  });
}

void shown().then(() => import('./main'));
