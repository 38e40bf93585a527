// The browser's file picker for one photo.

export const IMAGE_ACCEPT = 'image/png,image/jpeg,image/webp,image/heic,image/*';

/** How long after the window regains focus a choice may still arrive before the picker counts as cancelled. */
const FOCUS_GRACE_MS = 1000;

/**
 * Opens the picker and completes with the chosen file, or null when the user closes it without one.
 * Chromium reports the close as a "cancel" event; elsewhere the window regaining focus with nothing
 * chosen stands for it, so a caller never waits for ever.
 */
export function pickImageFile(): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = IMAGE_ACCEPT;
    input.hidden = true;
    let focusTimer: ReturnType<typeof setTimeout> | null = null;
    const finish = (file: File | null) => {
      if (focusTimer !== null) clearTimeout(focusTimer);
      window.removeEventListener('focus', onFocus);
      input.remove();
      resolve(file);
    };
    const onFocus = () => {
      if (focusTimer !== null) clearTimeout(focusTimer);
      focusTimer = setTimeout(() => {
        if (!input.files?.length) finish(null);
      }, FOCUS_GRACE_MS);
    };
    input.addEventListener('change', () => finish(input.files?.[0] ?? null), { once: true });
    input.addEventListener('cancel', () => finish(null), { once: true });
    // The picker takes the focus away; listening only after this turn keeps a focus event already
    // on its way from counting as the picker's close.
    setTimeout(() => window.addEventListener('focus', onFocus), 0);
    document.body.append(input);
    input.click();
  });
}
