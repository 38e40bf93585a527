// The links dialog is fetched when it is first opened, not with every conversation.
import type { Conversation } from '../../core/entities';
import { openOverlayFrom } from '../../frame/overlays';
import { navigate } from '../../frame/router';

/** Opens the links of a conversation; going to a message jumps there (by default through the address). */
export function openLinksDialog(conv: Conversation, onJump: (seq: number) => void = (seq) => navigate(`/c/${conv.id}?m=${seq}`)): void {
  void openOverlayFrom(
    () => import('./LinksDialogView'),
    (dialog, close) => <dialog.LinksDialog conv={conv} onJump={onJump} onClose={close} />,
  );
}
