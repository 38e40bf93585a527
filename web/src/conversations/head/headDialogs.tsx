// The dialogs a conversation's head opens, each fetched when it is first opened.
import type { Conversation } from '../../core/entities';
import { openOverlayFrom } from '../../frame/overlays';

export function openPinsDialog(conv: Conversation, onJump: (seq: number) => void): void {
  void openOverlayFrom(() => import('./PinsDialog'), (dialog, close) => <dialog.PinsDialog conv={conv} onJump={onJump} onClose={close} />);
}

export function openChatSettings(conv: Conversation): void {
  void openOverlayFrom(() => import('../../frame/preferences/ChatSettingsDialog'), (dialog, close) => <dialog.ChatSettingsDialog conv={conv} onClose={close} />);
}

/** Picks a conversation to open beside `activeId` in a split. */
export function openPickPane(activeId: string): void {
  void openOverlayFrom(() => import('../view/PickPaneDialog'), (dialog, close) => <dialog.PickPaneDialog activeId={activeId} onClose={close} />);
}
