import { afterEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../i18n';
import { show, type Shown } from '../testing/render';
import { PublicPageGuard } from './PublicPageGuard';

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
});

function Broken(): never {
  throw new RangeError('Invalid time value');
}

describe('a public page that cannot be drawn', () => {
  it.each([
    ['es', 'Esta página no está disponible'],
    ['en', 'This page is not available'],
  ] as const)('says it is not available (%s) instead of leaving the window blank', async (language, title) => {
    setLanguage(language);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    shown = await show('/archivo/x', <PublicPageGuard><Broken /></PublicPageGuard>);
    expect(shown.$('h1')?.textContent).toBe(title);
    setLanguage('es');
  });
});
