// The WhatsApp account list as the chat panes share it, and the account switches that ask first.
import type { WaAccount } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { waApi } from './waApi';

const FRESH_MS = 60_000;

let kept: { owner: string; at: number; accounts: WaAccount[] } | null = null;
let inFlight: { owner: string; promise: Promise<WaAccount[]> } | null = null;
let privacyCounter = 0;

// Any privacy event may change which accounts and counts the user may see: the list is asked again.
clientStore.subscribeWaPrivacy(() => {
  privacyCounter += 1;
  kept = null;
  inFlight = null;
});

function privacyChanged(): Error {
  return new Error('WhatsApp privacy changed');
}

/** The account list, one request for every pane that asks at once and reused for a minute. */
export function loadWaAccountsShared(force = false): Promise<WaAccount[]> {
  const owner = clientStore.getSessionIdentity();
  const counter = privacyCounter;
  if (!clientStore.getState().data?.me.id) return Promise.resolve([]);
  if (inFlight?.owner === owner) return inFlight.promise;
  if (!force && kept?.owner === owner && Date.now() - kept.at < FRESH_MS) return Promise.resolve(kept.accounts);
  const moved = () => clientStore.getSessionIdentity() !== owner || privacyCounter !== counter;
  const promise = waApi.accounts().then(
    (answer) => {
      if (moved()) throw privacyChanged();
      kept = { owner, at: Date.now(), accounts: answer.accounts };
      return answer.accounts;
    },
    (error: unknown) => {
      throw moved() ? privacyChanged() : error;
    },
  );
  const entry = { owner, promise };
  inFlight = entry;
  const clear = () => {
    if (inFlight === entry) inFlight = null;
  };
  promise.then(clear, clear);
  return promise;
}

type Switch = 'sendEnabled' | 'integrationsEnabled';

const switchTexts: Record<Switch, { confirm: string; on: string; off: string }> = {
  sendEnabled: { confirm: 'wa.sendConfirm', on: 'wa.sendOnToast', off: 'wa.sendOffToast' },
  integrationsEnabled: { confirm: 'wa.intConfirm', on: 'wa.intOnToast', off: 'wa.intOffToast' },
};

async function setSwitch(account: WaAccount, field: Switch, on: boolean): Promise<boolean> {
  const texts = switchTexts[field];
  if (on && !window.confirm(translate(texts.confirm, { name: account.label ?? '' }))) return false;
  try {
    await waApi.patchAccount(account.id, field === 'sendEnabled' ? { sendEnabled: on } : { integrationsEnabled: on });
    showToast(translate(on ? texts.on : texts.off));
    return true;
  } catch (error) {
    showToast(errorText(error));
    return false;
  }
}

/** Replying from the network; turning it on asks the user first. */
export function setWaSendEnabled(account: WaAccount, on: boolean): Promise<boolean> {
  return setSwitch(account, 'sendEnabled', on);
}

/** Sharing the account with the user's integrations; turning it on asks the user first. */
export function setWaIntegrationsEnabled(account: WaAccount, on: boolean): Promise<boolean> {
  return setSwitch(account, 'integrationsEnabled', on);
}
