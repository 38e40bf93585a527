// The "/gif" command of the composer, which opens the picker on its words.
import { cutCodeUnits } from '../../core/helpers';

export const maxGifQuery = 100;

const COMMAND = /^\/gifs?(?:\s([\s\S]*))?$/i;

/** The search words of a "/gif" or "/gifs" message (possibly empty), or null for any other text. */
export function gifCommand(text: string): string | null {
  const found = COMMAND.exec(text.trim());
  if (!found) return null;
  return cutCodeUnits((found[1] ?? '').replace(/\s+/g, ' ').trim(), maxGifQuery);
}
