// The dialogs that start a branch from a message or give its result back, each fetched when first opened.
import type { Conversation, Message } from '../../core/entities';
import { openOverlayFrom } from '../../frame/overlays';
import type { NewSideChatDialogProps } from './NewSideChatDialog';

export function openDeriveThread(conv: Conversation, message: Message): void {
  void openOverlayFrom(() => import('./DeriveThreadDialog'), (dialog, close) => <dialog.DeriveThreadDialog conv={conv} message={message} onClose={close} />);
}

export function openNewSideChat(props: Omit<NewSideChatDialogProps, 'onClose'>): void {
  void openOverlayFrom(() => import('./NewSideChatDialog'), (dialog, close) => <dialog.NewSideChatDialog {...props} onClose={close} />);
}

export function openReturnResult(conv: Conversation, parentName: string): void {
  void openOverlayFrom(() => import('./ReturnResultDialog'), (dialog, close) => <dialog.ReturnResultDialog conv={conv} parentName={parentName} onClose={close} />);
}
