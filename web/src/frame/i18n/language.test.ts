import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type Runtime = typeof import('./language');

function stubBrowser(languages: readonly string[] | undefined, language: string): void {
  vi.spyOn(navigator, 'languages', 'get').mockReturnValue(languages as readonly string[]);
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(language);
}

// A fresh runtime, with English already loaded as the page has it before its first screen.
async function loadRuntime(): Promise<Runtime> {
  vi.resetModules();
  await (await import('./dictionaries')).loadDictionary('en');
  return import('./language');
}

async function loadRuntimeWithoutEnglish(): Promise<Runtime & { translate: (key: string) => string }> {
  vi.resetModules();
  const runtime = await import('./language');
  const { translate } = await import('./translate');
  return { ...runtime, translate };
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.lang = 'es';
});

afterEach(() => {
  localStorage.clear();
});

describe('language chosen at load', () => {
  it.each([
    { languages: ['fr-FR', 'en-GB', 'es-ES'], language: 'fr-FR', stored: null, expected: 'en' },
    { languages: ['fr-FR', 'en-GB'], language: 'fr-FR', stored: null, expected: 'en' },
    { languages: ['es-419'], language: 'es-419', stored: null, expected: 'es' },
    { languages: ['de'], language: 'de', stored: null, expected: 'en' },
    { languages: ['ES-mx', 'en'], language: 'ES-mx', stored: null, expected: 'es' },
    { languages: [], language: 'es-AR', stored: null, expected: 'es' },
    { languages: undefined, language: 'es', stored: null, expected: 'es' },
    { languages: [], language: '', stored: null, expected: 'en' },
    { languages: ['fr-FR', 'en-GB'], language: 'fr-FR', stored: 'es', expected: 'es' },
    { languages: ['es-ES'], language: 'es-ES', stored: 'en', expected: 'en' },
    { languages: ['fr-FR', 'en-GB'], language: 'fr-FR', stored: 'pt', expected: 'en' },
    { languages: ['es-CO'], language: 'es-CO', stored: 'EN', expected: 'es' },
  ])('$languages / $language with $stored stored gives $expected', async ({ languages, language, stored, expected }) => {
    stubBrowser(languages, language);
    if (stored !== null) localStorage.setItem('brondix:lang', stored);
    const runtime = await loadRuntime();
    expect(runtime.currentLanguage()).toBe(expected);
    expect(document.documentElement.lang).toBe(expected);
    expect(runtime.currentLocale()).toBe(expected === 'en' ? 'en-US' : 'es-CO');
    expect(runtime.storedLanguage()).toBe(stored === 'es' || stored === 'en' ? stored : null);
  });

  it('follows the browser when reading storage throws', async () => {
    stubBrowser(['es-ES'], 'es-ES');
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    const runtime = await loadRuntime();
    expect(runtime.storedLanguage()).toBeNull();
    expect(runtime.currentLanguage()).toBe('es');
  });
});

describe('setLanguage', () => {
  it('stores a choice, writes the root element and tells every subscriber', async () => {
    stubBrowser(['es-ES'], 'es-ES');
    const runtime = await loadRuntime();
    const seen: string[] = [];
    const stop = runtime.subscribeLanguage(() => seen.push(runtime.currentLanguage()));
    runtime.setLanguage('en');
    expect(localStorage.getItem('brondix:lang')).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    expect(runtime.currentLocale()).toBe('en-US');
    runtime.setLanguage('en');
    expect(seen).toEqual(['en', 'en']);
    stop();
    runtime.setLanguage('es');
    expect(seen).toEqual(['en', 'en']);
  });

  it('automatic after a stored "en" removes the key and asks the browser afresh', async () => {
    stubBrowser(['fr-FR'], 'fr-FR');
    localStorage.setItem('brondix:lang', 'en');
    const runtime = await loadRuntime();
    stubBrowser(['es-CO', 'en-US'], 'es-CO');
    runtime.setLanguage(null);
    expect(localStorage.getItem('brondix:lang')).toBeNull();
    expect(runtime.storedLanguage()).toBeNull();
    expect(runtime.currentLanguage()).toBe('es');
    expect(document.documentElement.lang).toBe('es');
  });

  it('still changes the page when storage refuses the write', async () => {
    stubBrowser(['es-ES'], 'es-ES');
    const runtime = await loadRuntime();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    runtime.setLanguage('en');
    expect(runtime.currentLanguage()).toBe('en');
  });

  it('a later change of the browser languages has no effect until asked', async () => {
    stubBrowser(['en-US'], 'en-US');
    const runtime = await loadRuntime();
    stubBrowser(['es-ES'], 'es-ES');
    expect(runtime.currentLanguage()).toBe('en');
    expect(runtime.browserLanguage()).toBe('es');
  });

  it('switches to English once its dictionary has loaded, and the later of two quick choices wins', async () => {
    stubBrowser(['es-ES'], 'es-ES');
    const runtime = await loadRuntimeWithoutEnglish();
    const seen: string[] = [];
    runtime.subscribeLanguage(() => seen.push(runtime.currentLanguage()));
    runtime.setLanguage('en');
    expect(runtime.currentLanguage()).toBe('es');
    await runtime.languageReady();
    await vi.waitFor(() => expect(runtime.currentLanguage()).toBe('en'));
    expect(runtime.translate('day.yesterday')).toBe('Yesterday');
    expect(seen).toEqual(['en']);

    vi.resetModules();
    const again = await loadRuntimeWithoutEnglish();
    again.setLanguage('en');
    again.setLanguage('es');
    expect(again.currentLanguage()).toBe('es');
    await (await import('./dictionaries')).loadDictionary('en');
    await Promise.resolve();
    expect(again.currentLanguage()).toBe('es');
    expect(localStorage.getItem('brondix:lang')).toBe('es');
  });

  it('an English dictionary that fails to load still switches, every text falling back to Spanish', async () => {
    stubBrowser(['es-ES'], 'es-ES');
    vi.resetModules();
    vi.doMock('./englishTexts', () => {
      throw new Error('chunk gone');
    });
    try {
      const runtime = await import('./language');
      const { translate } = await import('./translate');
      runtime.setLanguage('en');
      await vi.waitFor(() => expect(runtime.currentLanguage()).toBe('en'));
      expect(translate('day.yesterday')).toBe('Ayer');
    } finally {
      vi.doUnmock('./englishTexts');
    }
  });
});
