import { useEffect, useRef, type ReactNode } from 'react';
import { translate } from '../i18n';
import { isFreeEscape } from './escape';

interface ModalProps {
  title: string;
  onClose: () => void;
  children?: ReactNode;
}

/** The frame of every dialog: a backdrop, a titled panel and its close button. */
export function Modal({ title, onClose, children }: ModalProps) {
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const panelRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    // Escape belongs to the innermost dialog, the last in the page: a dialog opened inside another
    // (the photo cropper inside the profile) decides alone whether it may close now. A field inside it
    // that took the key keeps the dialog open.
    const onKey = (event: KeyboardEvent) => {
      if (!isFreeEscape(event)) return;
      const dialogs = document.querySelectorAll('.modal');
      if (dialogs[dialogs.length - 1] === panelRef.current) closeRef.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
  return (
    <div
      className="overlay"
      onMouseDown={(event) => {
        // Only a press on the backdrop itself: a drag that starts in the panel and ends outside stays.
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={panelRef} className="modal" role="dialog" aria-modal="true" aria-label={title}>
        <div className="row">
          <h3 className="grow">{title}</h3>
          <button type="button" className="icon-btn" aria-label={translate('common.close')} onClick={onClose}>
            ×
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}

/** Whether a dialog is shown: the global shortcuts do nothing then. */
export function isDialogShown(): boolean {
  return document.querySelector('.modal') !== null;
}
