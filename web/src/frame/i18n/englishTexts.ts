import { mergeHalves, type Dictionary } from './textHalves';

// The query gives each module an English copy of its own, so the build keeps only `en` in it and
// only `es` in the copy the page starts with.
export const en: Dictionary = mergeHalves(
  import.meta.glob<Dictionary>(['./texts/*.ts', '!./texts/mirror.ts'], { import: 'en', query: '?half=en', eager: true }),
);
