// The code sheet is mounted in a root of its own at the end of the page, so any place can open it.
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import type { Attachment } from '../core/entities';

export async function openCodeSheet(a: Attachment, conversationId?: string): Promise<void> {
  const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  const host = document.createElement('div');
  host.className = 'code-sheet-host';
  document.body.append(host);
  let sheet: typeof import('./codeSheet/CodeSheet');
  try {
    sheet = await import('./codeSheet/CodeSheet');
  } catch {
    host.remove();
    return;
  }
  const root = createRoot(host);
  const onClose = () => {
    root.unmount();
    host.remove();
    if (before?.isConnected) before.focus({ preventScroll: true });
  };
  root.render(createElement(sheet.CodeSheet, { a, conversationId, onClose }));
}
