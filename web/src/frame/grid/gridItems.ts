// What a grid drop ends in: an item opened as a pane, placed in a slot, or brought into a conversation.
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../i18n';
import { linkOrigin } from '../kit';
import { showToast } from '../overlays';
import { basePath, navigate } from '../router';
import { openPane, paneGridState, placePaneInSlot, setPaneMeta, type PaneMeta } from './paneGridStore';
import { mailPaneKey, sectionPaneKey, splitTasksPane, tasksPaneKey, waPaneKey, type MailProvider, type SectionPaneKind } from './paneKeys';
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

function metaOf(target: PaneTarget): PaneMeta {
  return target.sub === undefined ? { title: target.title } : { title: target.title, sub: target.sub };
}

/** Opens an item as a pane; false when it has no pane or every pane it could replace is pinned. */
export function openItemInPane(item: GridDragItem, active: string | null, preferred: string | null): boolean {
  const target = paneTargetOf(item);
  if (!target) return false;
  if (item.kind !== 'chat') setPaneMeta(target.key, metaOf(target));
  const result = openPane(target.key, active, preferred);
  if (result === 'blocked') showToast(translate('grid.allPinned'));
  return result !== 'blocked';
}

/** The slot that stands for the tasks column. */
export const tasksSlot = 99;

/** Places an item in a slot and pins it there; the index where it now stands, or -1 when refused. */
export function placeItemInSlot(item: GridDragItem, slot: number, name: string): number {
  const target = paneTargetOf(item);
  if (!target) return -1;
  if (slot === tasksSlot && target.key !== tasksPaneKey) {
    showToast(translate('grid.tasksOnly'));
    return -1;
  }
  const index = placePaneInSlot(target.key, slot, item.kind === 'chat' ? undefined : metaOf(target));
  if (index < 0) {
    // Name what refused: the pinned pane in the chosen slot, whether or not the grid is full.
    const { open, pinned } = paneGridState();
    const held = splitTasksPane(open).main[slot];
    showToast(translate(held !== undefined && pinned.has(held) ? 'grid.slotPinned' : 'grid.allPinned'));
    return -1;
  }
  const shown = item.kind === 'chat' ? name : target.title;
  const text =
    target.key === tasksPaneKey ? translate('grid.pinnedTasks', { name: shown }) : translate('grid.pinnedAt', { name: shown, n: index + 1 });
  showToast(text, { label: translate('grid.see'), run: () => navigate('/cuadricula') });
  return index;
}

/** The message a task brings into a conversation: its title, then its address for everyone in it. */
export function taskShareText(id: string, title: string): string {
  return `☑ ${title}\n${linkOrigin()}${basePath}/asuntos?issue=${encodeURIComponent(id)}`;
}

async function share(item: GridDragItem, conversationId: string): Promise<boolean> {
  switch (item.kind) {
    case 'mail':
      await clientStore.shareMail({ provider: item.provider, messageId: item.id, conversationIds: [conversationId] });
      return true;
    case 'task':
      await clientStore.send(conversationId, taskShareText(item.id, item.title ?? ''));
      return true;
    case 'wamsg':
      await clientStore.shareWhatsApp({ accountId: item.accountId, jid: item.jid, messageId: item.messageId, conversationIds: [conversationId] });
      return true;
    default:
      return false;
  }
}

/** Brings a mail, a WhatsApp message or a task into a conversation; true once it is there. */
export async function shareIntoConversation(item: GridDragItem, conversationId: string, name: string): Promise<boolean> {
  try {
    if (!(await share(item, conversationId))) return false;
  } catch (error) {
    showToast(errorText(error));
    return false;
  }
  showToast(translate('grid.sharedTo', { name }), { label: translate('lin.open'), run: () => navigate(`/c/${conversationId}`) });
  return true;
}
