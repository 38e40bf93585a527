// The web view's own context menu (reload, inspect, back) has no place in the app; it stays where it
// serves the user: in text fields and over selected text. The app's own menus prevent it themselves.

function isEditable(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest('input, textarea')) return true;
  if (target instanceof HTMLElement && target.isContentEditable) return true;
  const host = target.closest('[contenteditable]');
  return host !== null && host.getAttribute('contenteditable') !== 'false';
}

export function blockWebViewMenu(doc: Document): void {
  doc.addEventListener('contextmenu', (event) => {
    if (event.defaultPrevented || isEditable(event.target)) return;
    const selection = doc.getSelection();
    if (selection && !selection.isCollapsed && selection.toString() !== '') return;
    event.preventDefault();
  });
}
