// Where the page runs, found once when the core loads: the desktop shell, a mobile shell or the web.
import type { Platform } from './entities';
import { shellBridge } from './shellBridge';

/** What a mobile shell puts on the page: whether the page runs natively, and on which platform. */
interface MobileShell {
  isNativePlatform?: () => boolean;
  getPlatform?: () => string;
}

declare global {
  interface Window {
    Capacitor?: MobileShell;
  }
}

export interface PlatformEnvironment {
  hasShellBridge: boolean;
  mobileShell?: MobileShell;
  userAgent: string;
}

export function detectPlatform(env: PlatformEnvironment): Platform {
  const mobile = env.mobileShell;
  if (mobile && typeof mobile.isNativePlatform === 'function' && mobile.isNativePlatform()) {
    return mobile.getPlatform?.() === 'ios' ? 'ios' : 'android';
  }
  // Inside the desktop shell the service knows two desktop clients; every other desktop system uses the
  // Windows client's name.
  if (env.hasShellBridge) return env.userAgent.includes('Mac') ? 'macos' : 'windows';
  return 'web';
}

/** The first browser language that is Spanish or English, else English; the settings do not change it. */
export function browserLanguageOf(languages: readonly string[]): 'es' | 'en' {
  for (const lang of languages) {
    const lower = lang.toLowerCase();
    if (lower.startsWith('es')) return 'es';
    if (lower.startsWith('en')) return 'en';
  }
  return 'en';
}

export type DeviceKind = Platform | 'agent';

const deviceNames: Record<DeviceKind | 'mobileWeb', { es: string; en: string }> = {
  web: { es: 'Navegador', en: 'Browser' },
  mobileWeb: { es: 'Navegador móvil', en: 'Mobile browser' },
  macos: { es: 'tolmur para Mac', en: 'tolmur for Mac' },
  windows: { es: 'tolmur para Windows', en: 'tolmur for Windows' },
  android: { es: 'tolmur Android', en: 'tolmur Android' },
  ios: { es: 'tolmur iPhone', en: 'tolmur iPhone' },
  agent: { es: 'Agente', en: 'Agent' },
};

/** The device's display name sent with every sign-in. */
export function deviceNameFor(kind: DeviceKind, language: 'es' | 'en', userAgent: string): string {
  const key = kind === 'web' && userAgent.includes('Mobile') ? 'mobileWeb' : kind;
  return deviceNames[key][language];
}

function pageEnvironment(): PlatformEnvironment {
  const win = typeof window === 'undefined' ? undefined : window;
  return {
    hasShellBridge: shellBridge() !== null,
    mobileShell: win?.Capacitor,
    userAgent: typeof navigator === 'undefined' ? '' : navigator.userAgent,
  };
}

function pageLanguages(): readonly string[] {
  if (typeof navigator === 'undefined') return [];
  return navigator.languages?.length ? navigator.languages : navigator.language ? [navigator.language] : [];
}

const environment = pageEnvironment();

export const platform: Platform = detectPlatform(environment);
export const isDesktop: boolean = platform === 'windows' || platform === 'macos';
export const browserLanguage: 'es' | 'en' = browserLanguageOf(pageLanguages());
export const deviceName: string = deviceNameFor(platform, browserLanguage, environment.userAgent);

/** The page's Web Storage, or nothing where the browser denies it (private modes, sandboxed frames). */
export function pageStorage(name: 'localStorage' | 'sessionStorage'): Storage | undefined {
  try {
    return globalThis[name];
  } catch {
    return undefined;
  }
}
