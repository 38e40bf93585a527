import { useSyncExternalStore } from 'react';
import { readKey, writeKey } from '../kit/storage';
import { hasDictionary, loadDictionary } from './dictionaries';

export type Language = 'es' | 'en';

const STORAGE_KEY = 'brondix:lang';

function asLanguage(value: unknown): Language | null {
  return value === 'es' || value === 'en' ? value : null;
}

/**
 * The first Spanish or English entry of the browser's preferred languages;
 * English when none of them is either.
 */
export function browserLanguage(): Language {
  const nav = typeof navigator === 'undefined' ? undefined : navigator;
  const list = nav?.languages && nav.languages.length > 0 ? nav.languages : [nav?.language ?? ''];
  for (const entry of list) {
    const prefix = String(entry ?? '').slice(0, 2).toLowerCase();
    if (prefix === 'es' || prefix === 'en') return prefix;
  }
  return 'en';
}

/** The user's own choice, or null while the language follows the browser. */
export function storedLanguage(): Language | null {
  return asLanguage(readKey(STORAGE_KEY));
}

function writeRootLanguage(language: Language): void {
  if (typeof document !== 'undefined') document.documentElement.lang = language;
}

let language: Language = storedLanguage() ?? browserLanguage();
writeRootLanguage(language);

const subscribers = new Set<() => void>();

export function currentLanguage(): Language {
  return language;
}

/** The Intl locale for dates, times and numbers. */
export function currentLocale(): 'en-US' | 'es-CO' {
  return language === 'en' ? 'en-US' : 'es-CO';
}

function apply(next: Language): void {
  language = next;
  writeRootLanguage(language);
  for (const callback of [...subscribers]) callback();
}

let latest = 0;

/**
 * Stores the choice (null follows the browser again) and tells every subscriber, changed or not.
 * A language whose dictionary is not loaded yet takes over once it is; should the load fail, it
 * takes over all the same and every text falls back to Spanish. Of two quick choices the later wins.
 */
export function setLanguage(choice: Language | null): void {
  writeKey(STORAGE_KEY, choice);
  const next = choice ?? browserLanguage();
  const ticket = ++latest;
  if (hasDictionary(next)) {
    apply(next);
    return;
  }
  const settle = () => {
    if (ticket === latest) apply(next);
  };
  loadDictionary(next).then(settle, settle);
}

/** Resolves once the dictionary of the language in force is loaded (or failed to load): the first screen waits for it. */
export function languageReady(): Promise<void> {
  return loadDictionary(language).catch(() => undefined);
}

/** Calls `callback` after every `setLanguage`; returns the function that stops it. */
export function subscribeLanguage(callback: () => void): () => void {
  subscribers.add(callback);
  return () => {
    subscribers.delete(callback);
  };
}

/** Re-renders the calling component on every language change. */
export function useLanguage(): Language {
  return useSyncExternalStore(subscribeLanguage, currentLanguage, currentLanguage);
}
