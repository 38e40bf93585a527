import { useEffect, useState } from 'react';
import type { CalendarEvent } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText } from '../../frame/i18n';

/** The stored event, else loaded once; the error text when loading fails. */
export function useEvent(id: string): { event: CalendarEvent | null; failed: string | null } {
  const stored = useClientStore((s) => s.events[id] ?? null);
  const [failed, setFailed] = useState<string | null>(null);
  const missing = stored === null;
  useEffect(() => {
    if (!missing) return;
    let current = true;
    clientStore.loadEvent(id).catch((err: unknown) => current && setFailed(errorText(err)));
    return () => {
      current = false;
    };
  }, [id, missing]);
  return { event: stored, failed: stored ? null : failed };
}
