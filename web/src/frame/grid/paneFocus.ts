// The cursor that follows an opened pane into its composer.

/** How long an opened pane waits for its composer to show before it gives up the cursor. */
const COMPOSER_WAIT_MS = 15_000;

/** Puts the cursor into the pane's composer once it shows. */
export function focusComposerWhenShown(key: string): void {
  // A page opened just now may still be loading its screen (its code and its history, slow on a busy
  // machine): look again each frame until the composer shows, unless the user moves the focus or the
  // page meanwhile.
  const until = performance.now() + COMPOSER_WAIT_MS;
  const from = document.activeElement;
  const path = () => location.pathname;
  const startPath = path();
  const focusComposerOf = () => {
    // A dialog or menu opened meanwhile (by the very click that made the pane active, say) keeps the focus.
    if (document.activeElement?.closest('[role="dialog"], .modal, .ctx-menu')) return;
    const moved = document.activeElement !== from && document.activeElement !== document.body;
    if (moved || path() !== startPath) return;
    const cell = document.querySelector(`[data-pane="${CSS.escape(key)}"]`);
    const area = (cell ?? document).querySelector<HTMLTextAreaElement>('.composer textarea');
    if (area) area.focus({ preventScroll: true });
    else if (performance.now() < until) requestAnimationFrame(focusComposerOf);
  };
  requestAnimationFrame(() => requestAnimationFrame(focusComposerOf));
}
