// Date and time texts of the calendar screen, in the current language.
import { currentLocale } from '../../frame/i18n';

// A formatter costs far more to make than to use, and a week grid writes hundreds of dates: each text
// keeps its own, made again only when the language changes.
const format = (options: Intl.DateTimeFormatOptions) => {
  let made: { locale: string; formatter: Intl.DateTimeFormat } | null = null;
  return (at: Date) => {
    const locale = currentLocale();
    if (made?.locale !== locale) made = { locale, formatter: new Intl.DateTimeFormat(locale, options) };
    return made.formatter.format(at);
  };
};
const upperFirst = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export const fullDate = (at: Date) => upperFirst(format({ weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' })(at));
export const weekStartText = (at: Date) => format({ day: 'numeric', month: 'long', year: 'numeric' })(at);
export const monthText = (at: Date) => upperFirst(format({ month: 'long', year: 'numeric' })(at));
export const shortDate = (at: Date) => format({ weekday: 'short', day: 'numeric', month: 'short' })(at);
export const shortWeekday = (at: Date) => format({ weekday: 'short' })(at);
export const shortDayTime = (at: Date) => format({ weekday: 'short', day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' })(at);
