// The small decisions of a WhatsApp chat view, kept apart from the components that show them.
import type { WaMessage } from '../core/entities';
import { currentLocale, translate } from '../frame/i18n';

/** How close to the bottom the list must be for new messages to keep it there. */
export const STICK_PX = 80;
export const QUOTE_MAX = 1000;
export const DRAG_LABEL_MAX = 80;

export function waAuthorName(m: Pick<WaMessage, 'fromMe' | 'author'>): string {
  return m.fromMe ? translate('common.youShort') : m.author || translate('wa.someone');
}

export function isNearBottom(el: { scrollHeight: number; scrollTop: number; clientHeight: number }): boolean {
  return el.scrollHeight - el.scrollTop - el.clientHeight <= STICK_PX;
}

// Making a formatter costs far more than using one, and a chat shows 80 times.
const timeFormats = new Map<string, Intl.DateTimeFormat>();

/** Day, short month, and the two-digit hour and minute. */
export function waMessageTime(iso: string): string {
  const locale = currentLocale();
  let format = timeFormats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
    timeFormats.set(locale, format);
  }
  return format.format(new Date(iso));
}

/** The picked messages in the order the list shows them, whatever order they were picked in. */
export function inListOrder(messages: readonly WaMessage[], picked: ReadonlySet<string>): WaMessage[] {
  return messages.filter((m) => picked.has(m.id));
}

/** The note under a message whose media is not here: still on its way, or lost (which can be asked again). */
export function mediaNote(m: WaMessage): { text: string; retry: boolean } | null {
  const status = m.media?.status;
  if (!status || status === 'ready') return null;
  return status === 'pending' ? { text: translate('wa.mediaPending'), retry: false } : { text: translate('wa.mediaMissing'), retry: status === 'failed' };
}

/** The text a draft goes out with: none when the user left it as it came, even after editing it back. */
export function draftText(original: string, edited: string | undefined): string | undefined {
  return edited === undefined || edited === original ? undefined : edited;
}
