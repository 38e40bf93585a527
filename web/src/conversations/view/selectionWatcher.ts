// Marks the message list in which the user is selecting text, so the list can keep its messages' action
// buttons out of the way while a selection is dragged across them.
const SELECTING = 'is-selecting';
const NOT_A_SELECTION = 'button, a, input, textarea, select, [role="button"], [contenteditable=""], [contenteditable="true"], .msg-actions';

let installed = false;

function elementOf(node: Node | null | undefined): Element | null {
  if (!node) return null;
  return node instanceof Element ? node : node.parentElement;
}

/** Installs the page's one watcher; later calls do nothing. */
export function installSelectionWatcher(): void {
  if (installed) return;
  installed = true;
  // The list a primary press started in, until the press ends.
  let pressed: Element | null = null;

  const selectedList = (): Element | null => {
    const selection = document.getSelection();
    if (!selection || selection.isCollapsed || selection.toString() === '') return null;
    return elementOf(selection.anchorNode)?.closest('.msgs') ?? null;
  };
  const mark = () => {
    const list = pressed ?? selectedList();
    for (const other of document.querySelectorAll(`.msgs.${SELECTING}`)) if (other !== list) other.classList.remove(SELECTING);
    list?.classList.add(SELECTING);
  };

  document.addEventListener(
    'pointerdown',
    (event) => {
      if (event.button !== 0) return;
      const target = elementOf(event.target as Node | null);
      const editable = target instanceof HTMLElement && target.isContentEditable;
      pressed = target && !editable && !target.closest(NOT_A_SELECTION) ? target.closest('.msgs') : null;
      mark();
    },
    true,
  );
  const release = () => {
    pressed = null;
    mark();
  };
  document.addEventListener('pointerup', release, true);
  document.addEventListener('pointercancel', release, true);
  document.addEventListener('selectionchange', mark);
}
