import { translate } from '../i18n';
import './overlays.css';
import { PaperPortal } from './paper';
import { tinyStore, useTinyStore } from './tinyStore';

export interface ToastAction {
  label: string;
  run: () => void;
}

export interface Toast {
  id: number;
  text: string;
  action?: ToastAction;
}

const toasts = tinyStore<readonly Toast[]>([]);
let nextToastId = 1;

/** Shows a short notice; the two newest earlier toasts stay beside it. */
export function showToast(text: string, action?: ToastAction, ms = 3200): number {
  const toast: Toast = { id: nextToastId++, text, ...(action ? { action } : {}) };
  toasts.set([...toasts.get().slice(-2), toast]);
  setTimeout(() => {
    if (toasts.get().some((t) => t.id === toast.id)) dismissToast(toast.id);
  }, ms);
  return toast.id;
}

export function dismissToast(id: number): void {
  toasts.set(toasts.get().filter((t) => t.id !== id));
}

export function ToastHost() {
  const list = useTinyStore(toasts);
  const close = translate('common.close');
  return (
    <PaperPortal>
      <div className="toasts" role="status" aria-live="polite">
        {list.map((toast) => (
          <div key={toast.id} className="toast">
            <span className="grow">{toast.text}</span>
            {toast.action ? (
              <button
                type="button"
                onClick={() => {
                  toast.action?.run();
                  dismissToast(toast.id);
                }}
              >
                {toast.action.label}
              </button>
            ) : null}
            <button type="button" className="toast-x" aria-label={close} title={close} onClick={() => dismissToast(toast.id)}>
              ×
            </button>
          </div>
        ))}
      </div>
    </PaperPortal>
  );
}
