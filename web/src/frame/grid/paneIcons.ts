// The mail provider and WhatsApp marks belong to the mail folder; the entry hands them to the pane labels
// at start, so the grid draws them without depending on a feature.
import type { ReactNode } from 'react';
import type { MailProvider } from './paneKeys';

export interface PaneIcons {
  mail(provider: MailProvider, size: number): ReactNode;
  whatsapp(size: number): ReactNode;
}

let icons: PaneIcons = { mail: () => null, whatsapp: () => null };

export function providePaneIcons(next: PaneIcons): void {
  icons = next;
}

export function paneIcons(): PaneIcons {
  return icons;
}
