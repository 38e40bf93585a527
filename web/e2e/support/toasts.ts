import type { Page } from 'playwright-core';

interface Watched {
  toastsSeen: string[];
}

/**
 * Notes the text of every toast from now on as it enters the page: a toast leaves after a few seconds,
 * and on a loaded machine the work that follows it can outlast it before the test comes to read it.
 */
export function watchToasts(page: Page): Promise<void> {
  return page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as Watched).toastsSeen = seen;
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (!(node instanceof Element)) continue;
          const toasts = node.matches('.toast') ? [node] : [...node.querySelectorAll('.toast')];
          for (const toast of toasts) seen.push(toast.querySelector('.grow')?.textContent ?? '');
        }
      }
    }).observe(document.body, { childList: true, subtree: true });
  });
}

/** The texts of the toasts shown since watchToasts, in the order they came. */
export function toastsSeen(page: Page): Promise<string[]> {
  return page.evaluate(() => [...(window as unknown as Watched).toastsSeen]);
}
