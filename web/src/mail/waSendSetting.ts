// Replying from tolmur through a linked WhatsApp account: the user confirms the risk before it turns on.
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import type { WaChatAccount } from './useWaAccount';

/** True once the account took the change; a refused confirmation sends nothing. */
export async function setWaSendEnabled(acc: Pick<WaChatAccount, 'id' | 'label'>, on: boolean): Promise<boolean> {
  if (on && !window.confirm(translate('wa.sendConfirm', { name: acc.label ?? '' }))) return false;
  try {
    await clientStore.request(`/whatsapp/accounts/${encodeURIComponent(acc.id)}`, { method: 'PATCH', json: { sendEnabled: on } });
    showToast(translate(on ? 'wa.sendOnToast' : 'wa.sendOffToast'));
    return true;
  } catch (error) {
    showToast(errorText(error));
    return false;
  }
}
