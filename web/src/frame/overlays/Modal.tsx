import { useEffect, useRef, type ReactNode } from 'react';
import { translate } from '../i18n';

interface ModalProps {
  title: string;
  onClose: () => void;
  children?: ReactNode;
}

/** The frame of every dialog: a backdrop, a titled panel and its close button. */
export function Modal({ title, onClose, children }: ModalProps) {
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') closeRef.current();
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
      <div className="modal" role="dialog" aria-modal="true" aria-label={title}>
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
