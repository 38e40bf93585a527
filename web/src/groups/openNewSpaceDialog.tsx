import { openOverlayFrom } from '../frame/overlays';
import type { NewSpacePreset } from './invitationRules';

export type { NewSpacePreset } from './invitationRules';

/** The new group or space dialog as the one overlay; its code comes only when it is first opened. */
export function openNewSpaceDialog(preset?: NewSpacePreset): void {
  void openOverlayFrom(
    () => import('./NewSpaceDialog'),
    (dialogs, close) => <dialogs.NewSpaceDialog preset={preset} onClose={close} />,
  );
}
