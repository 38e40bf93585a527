// Mute and do-not-disturb ends: an ISO time that is set and lies ahead.
const FOREVER_MS = 31_622_400_000;

export function isUntilActive(time: string | null | undefined, now = Date.now()): boolean {
  if (!time) return false;
  const at = Date.parse(time);
  return Number.isFinite(at) && at > now;
}

/** More than 366 days ahead: the usual "for ever" is 9999-12-31. */
export function isUntilForever(time: string | null | undefined, now = Date.now()): boolean {
  if (!time) return false;
  const at = Date.parse(time);
  return Number.isFinite(at) && at - now > FOREVER_MS;
}
