// Opening a shared item whole: the drawer loads with its first use, not with every chat.
import { openOverlayFrom } from '../frame/overlays';

export type MailDrawerMode = 'read' | 'reply' | 'comments';

export function openSharedMail(id: string, mode: MailDrawerMode = 'read'): void {
  void openOverlayFrom(
    () => import('./MailDrawer'),
    (drawer, close) => <drawer.MailDrawer id={id} mode={mode} onClose={close} />,
  );
}
