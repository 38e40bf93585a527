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

/** The count the badge was last given, unknown (null) until then. */
let badgeShown: number | null = null;
let badgeWanted = 0;
let badgeTimer: ReturnType<typeof setTimeout> | undefined;

/**
 * The badge takes the count once the task that changed it is over, and only when it differs from what
 * it shows: a message read as it arrives raises the count and lowers it in one task, which costs the
 * browser nothing then.
 */
function setBadge(n: number): void {
  badgeWanted = n;
  clearTimeout(badgeTimer);
  badgeTimer = setTimeout(() => {
    if (badgeWanted === badgeShown) return;
    badgeShown = badgeWanted;
    const nav = navigator as BadgeNavigator;
    try {
      const done = badgeShown > 0 ? nav.setAppBadge?.(badgeShown) : nav.clearAppBadge?.();
      done?.catch(() => undefined);
    } catch {
      // Badges are a courtesy.
    }
  }, 0);
}

export function useDocumentTitle(): void {
  const n = useClientStore((s) => (s.data ? unreadConversationCount(s.data.conversations) : 0));
  const { text, visible } = useTinyStore(blink);
  useEffect(() => {
    document.title = documentTitleFor(n, visible ? text : null);
  }, [n, text, visible]);
  useEffect(() => setBadge(n), [n]);
  useEffect(
    () => () => {
      document.title = PRODUCT;
    },
    [],
  );
}
