// Items that open as grid panes (a conversation, a mail, a WhatsApp chat, a section) and the pane each opens.
import { translate } from '../i18n';
import { showToast } from '../overlays';
import { openPane, setPaneMeta } from './paneGridStore';
import { mailPaneKey, sectionPaneKey, waPaneKey, type MailProvider, type SectionPaneKind } from './paneKeys';
import { sectionTitle } from './paneNames';

export type GridDragItem =
  | { kind: 'chat'; id: string }
  | { kind: 'mail'; provider: MailProvider; id: string; subject?: string; from?: string }
  | { kind: 'wa'; accountId: string; jid: string; name?: string; isGroup?: boolean }
  | { kind: 'wamsg'; accountId: string; jid: string; messageId: string; chatName?: string; text?: string }
  | { kind: 'section'; section: SectionPaneKind }
  | { kind: 'task'; id: string; title?: string };

export interface PaneTarget {
  key: string;
  title: string;
  sub?: string;
}

/** The pane an item opens, or null for the items that never open one (WhatsApp messages, tasks). */
export function paneTargetOf(item: GridDragItem): PaneTarget | null {
  switch (item.kind) {
    case 'chat':
      return { key: item.id, title: '' };
    case 'mail':
      return { key: mailPaneKey(item.provider, item.id), title: item.subject || translate('mail.noSubject'), sub: item.from };
    case 'wa':
      return { key: waPaneKey(item.accountId, item.jid), title: item.name ?? '', sub: 'WhatsApp' };
    case 'section':
      return item.section === 'wachats'
        ? { key: sectionPaneKey(item.section), title: sectionTitle(item.section), sub: translate('grid.allChats') }
        : { key: sectionPaneKey(item.section), title: sectionTitle(item.section) };
    default:
      return null;
  }
}

/** Opens an item as a pane; false when it has no pane or every pane it could replace is pinned. */
export function openItemInPane(item: GridDragItem, active: string | null, preferred: string | null): boolean {
  const target = paneTargetOf(item);
  if (!target) return false;
  if (item.kind !== 'chat') setPaneMeta(target.key, target.sub === undefined ? { title: target.title } : { title: target.title, sub: target.sub });
  const result = openPane(target.key, active, preferred);
  if (result === 'blocked') showToast(translate('grid.allPinned'));
  return result !== 'blocked';
}
