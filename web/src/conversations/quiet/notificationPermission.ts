/** Asks for the browser's notification permission only while it was never given nor refused. */
export function askNotificationPermission(): void {
  if (typeof Notification === 'undefined' || Notification.permission !== 'default') return;
  try {
    void Notification.requestPermission().catch(() => undefined);
  } catch {
    // Older browsers take a callback and return nothing; the caller reads the permission again later.
  }
}
