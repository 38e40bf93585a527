// The dialogs a shared item's card opens, each loaded when first asked for.
import type { SharedMail } from '../core/entities';
import { openOverlayFrom } from '../frame/overlays';

/** Opens the forward dialog of a shared item. */
export function openSharedForward(emailId: string): void {
  void openOverlayFrom(
    () => import('./ForwardSharedDialog'),
    (dialogs, close) => <dialogs.ForwardSharedDialog emailId={emailId} onClose={close} />,
  );
}

/** Opens the dialog that makes a shared mail a task of its chat. */
export function openMailToTask(email: SharedMail): void {
  void openOverlayFrom(
    () => import('./MailToTaskDialog'),
    (dialogs, close) => <dialogs.MailToTaskDialog email={email} onClose={close} />,
  );
}
