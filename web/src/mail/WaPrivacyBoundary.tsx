// Overlays of a WhatsApp chat that close by themselves once the chat's privacy changes.
import { useEffect, type ReactNode } from 'react';
import type { WaScope } from '../core/waScope';
import { clientStore } from '../core/store/clientStore';
import { closeOverlay, currentOverlay, openOverlay, type OverlayRender } from '../frame/overlays';
import type { WaChatRef } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';

/** Shows its children only while the scope may be seen; a privacy change of it calls `onClose`. */
export function WaPrivacyBoundary({ scope, onClose, children }: { scope: WaScope; onClose: () => void; children: ReactNode }) {
  const visible = useWaPrivacyReset(onClose, scope);
  useEffect(() => {
    if (!visible) onClose();
  }, [visible, onClose]);
  return visible ? children : null;
}

function openGuarded(chat: WaChatRef, render: OverlayRender, onClosed?: () => void): void {
  // Closes only this overlay: one that replaced it in the meantime stays.
  const close = () => {
    if (currentOverlay() !== own) return;
    closeOverlay();
    onClosed?.();
  };
  const own: OverlayRender = () => (
    <WaPrivacyBoundary scope={{ accountId: chat.accountId, jid: chat.jid }} onClose={close}>
      {render(close)}
    </WaPrivacyBoundary>
  );
  openOverlay(own);
}

/** `openOverlay` for a dialog about one chat; nothing opens while the chat is private. */
export function openWaOverlay(chat: WaChatRef, render: OverlayRender): void {
  if (clientStore.isWaChatVisible(chat.accountId, chat.jid)) openGuarded(chat, render);
}

/** Like `openWaOverlay`, completing once the dialog closed, by itself or by privacy; at once for a private chat. */
export function openWaOverlayAsync(chat: WaChatRef, render: OverlayRender): Promise<void> {
  return new Promise((resolve) => {
    if (!clientStore.isWaChatVisible(chat.accountId, chat.jid)) resolve();
    else openGuarded(chat, render, resolve);
  });
}
