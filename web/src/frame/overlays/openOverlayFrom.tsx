// Dialogs whose module loads when one first opens, so they stay out of the first page load.
import type { ReactNode } from 'react';
import { errorText } from '../i18n';
import { openOverlay } from './overlay';
import { showToast } from './toasts';

/** Loads the dialog's module, then shows it; a module that cannot be loaded says so in a toast. */
export function openOverlayFrom<M>(load: () => Promise<M>, render: (module: M, close: () => void) => ReactNode): Promise<void> {
  return load().then(
    (module) => openOverlay((close) => render(module, close)),
    (err: unknown) => {
      showToast(errorText(err));
    },
  );
}
