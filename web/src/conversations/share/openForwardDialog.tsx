import type { Message } from '../../core/entities';
import { openOverlayFrom } from '../../frame/overlays';

/** The forward dialog, fetched when first opened; `onClosed` runs once it goes, sent or not. */
export function openForwardDialog(sources: readonly Message[], onClosed?: () => void): void {
  void openOverlayFrom(
    () => import('./ForwardDialog'),
    (dialog, close) => (
      <dialog.ForwardDialog
        sources={sources}
        onClose={() => {
          close();
          onClosed?.();
        }}
      />
    ),
  );
}
