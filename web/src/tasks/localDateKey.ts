const pad = (n: number) => String(n).padStart(2, '0');

/** Today's calendar key, YYYY-MM-DD on the local calendar, as due dates are written. */
export function localDateKey(date: Date = new Date()): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}
