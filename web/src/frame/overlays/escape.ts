/**
 * Escape belongs to the innermost element that handles it. A field or picker that takes the key (a title
 * it empties, a list it dismisses) marks it handled with `preventDefault`; the layers around it (dialog,
 * drawer, panel) listen on the window and leave such a key alone, so one press never does two things.
 */
export function isFreeEscape(event: KeyboardEvent): boolean {
  return event.key === 'Escape' && !event.defaultPrevented;
}
