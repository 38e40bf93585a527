/**
 * Marks the root with `data-window-idle` while nobody can be watching the page: the document is
 * hidden or the window has lost the focus. The style sheet pauses every running animation under the
 * mark, so a pulsing badge costs nothing while the window sits behind others or in the tray.
 * Answers a function that removes the listeners and the mark.
 */
export function watchWindowIdle(root: HTMLElement = document.documentElement): () => void {
  const update = () => {
    if (document.hidden || !document.hasFocus()) root.setAttribute('data-window-idle', '');
    else root.removeAttribute('data-window-idle');
  };
  window.addEventListener('focus', update);
  window.addEventListener('blur', update);
  document.addEventListener('visibilitychange', update);
  update();
  return () => {
    window.removeEventListener('focus', update);
    window.removeEventListener('blur', update);
    document.removeEventListener('visibilitychange', update);
    root.removeAttribute('data-window-idle');
  };
}
