// Days and times of the local calendar written as the service, date fields and file names take them.

/** A whole number (or a number's text) with at least two digits: 7 gives "07". */
export function twoDigits(n: number | string): string {
  return String(n).padStart(2, '0');
}

/** YYYY-MM-DD of the local calendar, as due dates and date fields are written; today by default. */
export function localDateKey(date: Date = new Date()): string {
  return `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

/** HH:MM of the local clock, as time fields are written. */
export function localTimeKey(date: Date): string {
  return `${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
}

/** YYYY-MM-DDTHH:MM of the local clock, as date-and-time fields are written. */
export function localMinuteKey(date: Date): string {
  return `${localDateKey(date)}T${localTimeKey(date)}`;
}
