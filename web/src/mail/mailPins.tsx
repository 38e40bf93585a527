// Mail pins: a thread pinned on the main screen, in the mail list, or both; the menu that toggles
// them, the "📌" button of a mailbox row, and the list of pins.
import type { MailPin } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { openItemInPane } from '../frame/grid/gridItems';
import { isWideScreen } from '../frame/grid/hooks';
import type { MailProvider } from '../frame/grid/paneKeys';
import { openContextMenu, showToast, type MenuItem } from '../frame/overlays';
import { navigate } from '../frame/router';
import { MailProviderIcon } from './ProviderIcons';
import { findMailPin, pinAsMailItem, pinChange, pinSender, type MailboxItem } from './sharedMailRules';
import './sharedMail.css';

const NO_PINS: MailPin[] = [];

export function useMailPins(): MailPin[] {
  return useClientStore((s) => s.data?.mailPins) ?? NO_PINS;
}

export function currentMailPins(): MailPin[] {
  return clientStore.getState().data?.mailPins ?? NO_PINS;
}

export function setMailPinFlags(message: MailboxItem, flag: { main: boolean } | { mail: boolean }): void {
  clientStore.setMailPin(pinChange(message, flag)).catch((error: unknown) => showToast(errorText(error)));
}

export function mailPinMenuItems(message: MailboxItem, pins: readonly MailPin[]): MenuItem[] {
  const pin = findMailPin(pins, message);
  const main = Boolean(pin?.mainPinnedAt);
  const mail = Boolean(pin?.mailPinnedAt);
  return [
    { label: translate(main ? 'mail.unpinMain' : 'mail.pinMain'), icon: '📌', onSelect: () => setMailPinFlags(message, { main: !main }) },
    { label: translate(mail ? 'mail.unpinMail' : 'mail.pinMail'), icon: '📌', onSelect: () => setMailPinFlags(message, { mail: !mail }) },
  ];
}

export function MailPinButton({ m }: { m: MailboxItem }) {
  const pins = useMailPins();
  const pin = findMailPin(pins, m);
  const on = Boolean(pin?.mainPinnedAt || pin?.mailPinnedAt);
  return (
    <button
      type="button"
      className={`icon-btn mail-pin-btn${on ? ' is-on' : ''}`}
      aria-pressed={on}
      title={translate('mail.pinMail')}
      aria-label={translate('mail.pinMail')}
      onClick={(event) => {
        event.stopPropagation();
        const box = event.currentTarget.getBoundingClientRect();
        openContextMenu(box.left, box.bottom + 4, mailPinMenuItems(m, currentMailPins()));
      }}
    >
      📌
    </button>
  );
}

const pinProvider = (pin: MailPin): MailProvider => (pin.provider === 'microsoft' ? 'microsoft' : 'google');

/** On a wide window the mail opens as a pane of the grid; elsewhere the mail screen opens. */
export function openPinnedMail(pin: MailPin): void {
  if (isWideScreen()) {
    const opened = openItemInPane({ kind: 'mail', provider: pinProvider(pin), id: pin.messageId, subject: pin.subject, from: pinSender(pin) }, null, null);
    if (opened) navigate('/cuadricula');
    return;
  }
  navigate('/correo');
}

export function PinnedMailList({ where, provider, onOpen }: { where: 'main' | 'mail'; provider?: string; onOpen?: (provider: string, item: MailboxItem) => void }) {
  const pins = useMailPins().filter((p) => (where === 'main' ? p.mainPinnedAt : p.mailPinnedAt) && (!provider || p.provider === provider));
  if (pins.length === 0) return null;
  return (
    <div className="pinned-mail-list" role="list">
      <div role="separator" className="side-sep">
        📌 {translate(where === 'main' ? 'mail.pinnedMainTitle' : 'mail.pinnedSection')}
      </div>
      {pins.map((pin) => {
        const item = pinAsMailItem(pin);
        return (
          <button
            key={`${pin.provider}:${pin.threadKey}`}
            type="button"
            role="listitem"
            className="side-conv pinned-mail-row"
            onClick={() => (onOpen ? onOpen(pin.provider, item) : openPinnedMail(pin))}
            onContextMenu={(event) => {
              event.preventDefault();
              openContextMenu(event.clientX, event.clientY, mailPinMenuItems(item, currentMailPins()));
            }}
          >
            <MailProviderIcon provider={pinProvider(pin)} size={18} />
            <span className="conv-title grow">{pin.subject || translate('mail.noSubject')}</span>
            <span className="small muted">{pinSender(pin)}</span>
          </button>
        );
      })}
    </div>
  );
}
