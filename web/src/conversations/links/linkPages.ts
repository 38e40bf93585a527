// Pages of link records, newest first, as the links dialog and the saved-links screen load them.
import { useCallback, useRef, useState } from 'react';
import type { LinkRecord } from '../../core/entities';
import { errorText } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { noteLinkState } from './savedLinks';
import { sessionGuard } from '../../frame/kit';

type PageFetch = (before?: string) => Promise<{ links: unknown[]; hasMore: boolean }>;

/**
 * The links shown and whether more are older; `load()` starts over, `load(before)` appends the page
 * before a time. Only the latest request's answer is taken, and only for the user who asked; every
 * link answered goes into the saved-state cache.
 */
export function useLinkPages(fetchPage: PageFetch) {
  const [links, setLinks] = useState<LinkRecord[] | null>(null);
  const [hasMore, setHasMore] = useState(false);
  const asked = useRef(0);
  const fetchRef = useRef(fetchPage);
  fetchRef.current = fetchPage;
  const load = useCallback((before?: string) => {
    const ticket = ++asked.current;
    const sameSession = sessionGuard();
    fetchRef.current(before).then(
      (answer) => {
        if (ticket !== asked.current || !sameSession()) return;
        const page = answer.links as LinkRecord[];
        for (const link of page) noteLinkState(link);
        setLinks((held) => (before ? [...(held ?? []), ...page] : page));
        setHasMore(answer.hasMore);
      },
      (error: unknown) => {
        if (ticket === asked.current) showToast(errorText(error));
      },
    );
  }, []);
  return { links, setLinks, hasMore, load };
}
