// The WhatsApp and mail counts of the rail, polled with care for the service.
import { useEffect, useState } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';

const WA_SPACING_MS = 10_000;
const MAIL_EVERY_MS = 120_000;

interface WaChatsAnswer {
  categories?: Record<string, { unread?: number } | undefined>;
}

export function sumCategoryUnread(answer: WaChatsAnswer | null | undefined): number {
  let total = 0;
  for (const category of Object.values(answer?.categories ?? {})) total += category?.unread ?? 0;
  return total;
}

let lastWaStart = 0;

/** WhatsApp unread: one request per change of WhatsApp data, never two within 10 s. */
export function useWhatsAppUnread(): number {
  const revision = useClientStore((s) => s.waRevision);
  const [count, setCount] = useState(0);
  useEffect(() => {
    let current = true;
    const wait = Math.max(0, lastWaStart + WA_SPACING_MS - Date.now());
    const timer = setTimeout(() => {
      lastWaStart = Date.now();
      clientStore.request<WaChatsAnswer>('/whatsapp/chats?limit=1').then(
        (answer) => {
          if (current) setCount(sumCategoryUnread(answer));
        },
        () => undefined,
      );
    }, wait);
    return () => {
      // A newer change replaces the pending request and outdates the answer of a started one.
      current = false;
      clearTimeout(timer);
    };
  }, [revision]);
  return count;
}

/** Mail unread: at once, every two minutes and on focus, only while the page is visible. */
export function useMailUnread(enabled: boolean): number {
  const [count, setCount] = useState(0);
  useEffect(() => {
    if (!enabled) return;
    let alive = true;
    const ask = () => {
      if (document.visibilityState !== 'visible') return;
      clientStore.mailUnread().then(
        (unread) => {
          if (alive && typeof unread === 'number') setCount(unread);
        },
        () => undefined,
      );
    };
    ask();
    const timer = setInterval(ask, MAIL_EVERY_MS);
    window.addEventListener('focus', ask);
    return () => {
      alive = false;
      clearInterval(timer);
      window.removeEventListener('focus', ask);
    };
  }, [enabled]);
  return enabled ? count : 0;
}
