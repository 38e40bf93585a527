import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { clientStore } from './core/store/clientStore';
// Closes the panes and menus of a WhatsApp chat that turns private, ahead of every screen's own listener.
import './frame/privacy/waPrivacyGuard';
import { noticeHandler } from './core/notices';
import { isDesktop } from './core/platform';
import { App } from './app/App';
import { providePaneIcons } from './frame/grid/paneIcons';
import { MailProviderIcon, WhatsAppIcon } from './mail/ProviderIcons';
import { applyTextSize, initTheme } from './frame/theme';
import { languageReady } from './frame/i18n';
import { installAudioUnlock } from './frame/notices';
import { watchMotion } from './frame/motion';
import { dispatchNotice } from './app/notices/dispatch';
import { installProviderRecordPruning } from './calls/providerRecordPruning';
import { installContributions } from './app/contributions';
import './frame/styles/tokens.css';
import './frame/styles/base.css';

noticeHandler.handler = dispatchNotice;
installContributions();
providePaneIcons({
  mail: (provider, size) => <MailProviderIcon provider={provider} size={size} />,
  whatsapp: (size) => <WhatsAppIcon size={size} />,
});
installAudioUnlock();
installProviderRecordPruning(clientStore);
// The page renders while the session is being established.
void clientStore.start();
applyTextSize();
initTheme();
watchMotion();

// The first screen speaks the language in force: English users wait for their dictionary's chunk.
void languageReady().then(() => {
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
});

if (isDesktop) {
  void import('./frame/desktop').then((desktop) => desktop.initDesktop());
} else if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('/sw.js', { scope: '/' }).catch(() => undefined);
  });
}
