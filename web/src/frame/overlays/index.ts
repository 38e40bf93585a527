export { openOverlay, closeOverlay, currentOverlay, openOverlayAsync, OverlayHost, type OverlayRender } from './overlay';
export { Modal, isDialogShown } from './Modal';
export { isFreeEscape } from './escape';
export { openOverlayFrom } from './openOverlayFrom';
export {
  openContextMenu,
  closeContextMenu,
  currentContextMenu,
  contextMenuOpener,
  openContextMenuOf,
  longPressProps,
  contextMenuProps,
  type MenuItem,
  type ContextMenuState,
} from './contextMenu';
export { ContextMenuHost, ContextMenuList } from './ContextMenuHost';
export { showToast, dismissToast, ToastHost, type Toast, type ToastAction } from './toasts';
export { setPaperHost, usePaperHost, PaperPortal } from './paper';
