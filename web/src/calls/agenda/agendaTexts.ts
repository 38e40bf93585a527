// Date and time texts of the calendar screen, in the current language.
import { currentLocale } from '../../frame/i18n';

const format = (options: Intl.DateTimeFormatOptions) => (at: Date) => new Intl.DateTimeFormat(currentLocale(), options).format(at);
const upperFirst = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export const fullDate = (at: Date) => upperFirst(format({ weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' })(at));
export const weekStartText = (at: Date) => format({ day: 'numeric', month: 'long', year: 'numeric' })(at);
export const monthText = (at: Date) => upperFirst(format({ month: 'long', year: 'numeric' })(at));
export const shortDate = (at: Date) => format({ weekday: 'short', day: 'numeric', month: 'short' })(at);
export const shortWeekday = (at: Date) => format({ weekday: 'short' })(at);
export const shortDayTime = (at: Date) => format({ weekday: 'short', day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' })(at);
