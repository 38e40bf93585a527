import type { Language } from './language';
import { mergeHalves, type Dictionary } from './textHalves';

export type { Dictionary, TextModule } from './textHalves';

// Every text module under texts/ brings its Spanish and English halves. Spanish is the base language
// and the fallback of every lookup, so it is compiled into the page; English is a chunk of its own,
// loaded before the first screen when it is in force and on the first switch to it. That keeps the
// half nobody reads out of the first load.
export const es: Dictionary = mergeHalves(
  import.meta.glob<Dictionary>(['./texts/*.ts', '!./texts/mirror.ts'], { import: 'es', eager: true }),
);

/** English stays empty until `loadDictionary('en')`; a lookup meanwhile answers in Spanish. */
export const dictionaries: Record<Language, Dictionary> = { es, en: {} };

let english: Promise<void> | null = null;

export function hasDictionary(language: Language): boolean {
  return language === 'es' || Object.keys(dictionaries.en).length > 0;
}

/** Loads a language's dictionary once; a failed load is tried afresh by the next call. */
export function loadDictionary(language: Language): Promise<void> {
  if (hasDictionary(language)) return Promise.resolve();
  english ??= import('./englishTexts').then(
    (texts) => {
      dictionaries.en = texts.en;
    },
    (err: unknown) => {
      english = null;
      throw err;
    },
  );
  return english;
}
