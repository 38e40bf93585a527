import { dictionaries } from './dictionaries';
import { currentLanguage } from './language';

export type TextVars = Record<string, unknown>;

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

/** The raw text of a key: the current language, else Spanish, else the key itself. */
export function lookup(key: string): string {
  const own = dictionaries[currentLanguage()];
  if (Object.hasOwn(own, key)) return own[key];
  if (Object.hasOwn(dictionaries.es, key)) return dictionaries.es[key];
  return key;
}

/** Whether the base dictionary knows the key. */
export function hasText(key: string): boolean {
  return Object.hasOwn(dictionaries.es, key);
}

export function fillPlaceholders(text: string, vars: TextVars): string {
  return text.replace(PLACEHOLDER, (_, name: string) => {
    const value = Object.hasOwn(vars, name) ? vars[name] : undefined;
    return value === undefined || value === null ? '' : String(value);
  });
}

/** The text of a dotted key in the current language with its `{name}` placeholders filled. */
export function translate(key: string, vars: TextVars = {}): string {
  const text = lookup(key);
  // Most texts hold no placeholder, and a screen asks for hundreds of them on each render.
  return text.includes('{') ? fillPlaceholders(text, vars) : text;
}

/** "3 grupos": plain digits, a blank, and the singular or plural noun as it stands. */
export function pluralText(n: number, oneKey: string, manyKey: string): string {
  return `${String(n)} ${lookup(n === 1 ? oneKey : manyKey)}`;
}
