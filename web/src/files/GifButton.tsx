// The picker's way in from the composer; the picker itself loads when first opened.
import type { Attachment } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { openOverlayFrom } from '../frame/overlays';
import { translate } from '../frame/i18n';

export { gifCommand } from './gifs/gifCommand';

export interface GifPickerOptions {
  conversationId: string;
  query?: string;
  tab?: 'gifs' | 'memes';
  onSend: (attachment: Attachment, text: string) => void;
}

/** Opens the picker as the current dialog, bound to the session of this moment. */
export function openGifPicker({ conversationId, query = '', tab = 'gifs', onSend }: GifPickerOptions): Promise<void> {
  const identity = clientStore.getSessionIdentity();
  return openOverlayFrom(
    () => import('./gifs/GifPicker'),
    (picker, close) => <picker.GifPicker conversationId={conversationId} query={query} tab={tab} onSend={onSend} identity={identity} onClose={close} />,
  );
}

interface Props {
  conversationId: string;
  onSend: (attachment: Attachment, text: string) => void;
  disabled?: boolean;
}

export function GifButton({ conversationId, onSend, disabled }: Props) {
  return (
    <button
      type="button"
      className="icon-btn composer-gif"
      disabled={disabled}
      title={translate('gif.button')}
      aria-label={translate('gif.button')}
      onClick={() => void openGifPicker({ conversationId, onSend })}
    >
      GIF
    </button>
  );
}
