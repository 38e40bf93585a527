// The document title and application badge: the unread count, or a blinking text while a call rings.
import { useEffect } from 'react';
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { effectiveUnread, hasMentions } from '../kit';
import { tinyStore, useTinyStore } from '../overlays/tinyStore';

const PRODUCT = 'tolmur';
const blink = tinyStore<{ text: string | null; visible: boolean }>({ text: null, visible: false });
let blinkTimer: ReturnType<typeof setInterval> | null = null;

export function blinkTitle(text: string | null): void {
  if (blinkTimer !== null) clearInterval(blinkTimer);
  blinkTimer = null;
  blink.set({ text, visible: text !== null });
  if (text === null) return;
  blinkTimer = setInterval(() => blink.set({ text, visible: !blink.get().visible }), 1000);
}

export function unreadConversationCount(conversations: readonly Conversation[]): number {
  return conversations.filter((c) => effectiveUnread(c) > 0 || hasMentions(c)).length;
}

export function documentTitleFor(n: number, blinking: string | null): string {
  if (blinking !== null) return blinking;
  return n > 0 ? `(${n > 99 ? '99+' : n}) ${PRODUCT}` : PRODUCT;
}

type BadgeNavigator = Navigator & { setAppBadge?: (n: number) => Promise<void>; clearAppBadge?: () => Promise<void> };

/**
 * Hands `write` the last value asked for once the task that asked for it is over: a message read as it
 * arrives raises the count and lowers it in one task, which then costs the browser nothing.
 */
function afterTask<T>(write: (value: T) => void) {
  let wanted: T;
  let timer: ReturnType<typeof setTimeout> | undefined;
  return {
    set(value: T): void {
      wanted = value;
      clearTimeout(timer);
      timer = setTimeout(() => write(wanted), 0);
    },
    cancel: () => clearTimeout(timer),
  };
}

/** The count the badge was last given, unknown (null) until then. */
let badgeShown: number | null = null;
const badge = afterTask((n: number) => {
  if (n === badgeShown) return;
  badgeShown = n;
  const nav = navigator as BadgeNavigator;
  try {
    const done = n > 0 ? nav.setAppBadge?.(n) : nav.clearAppBadge?.();
    done?.catch(() => undefined);
  } catch {
    // Badges are a courtesy.
  }
});

const title = afterTask((text: string) => {
  if (document.title !== text) document.title = text;
});

export function useDocumentTitle(): void {
  const n = useClientStore((s) => (s.data ? unreadConversationCount(s.data.conversations) : 0));
  const { text, visible } = useTinyStore(blink);
  useEffect(() => title.set(documentTitleFor(n, visible ? text : null)), [n, text, visible]);
  useEffect(() => badge.set(n), [n]);
  useEffect(
    () => () => {
      title.cancel();
      document.title = PRODUCT;
    },
    [],
  );
}
