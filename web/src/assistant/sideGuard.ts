// The guard every step of the side panel, the reply-for-me pop-up and the suggestions dialog passes
// before it shows what the service answered.
import { useRef } from 'react';
import { errorText } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import type { WaCheck } from '../frame/privacy/waPrivacyGuard';
import { useWaSourceGuard } from '../frame/privacy/waPrivacyHooks';
import { isAiConsentError } from './sideSource';

/** The generation guard of one component: a step's check fails once a later step began or the guard's capture fails. */
export function useStepGuard(source: string, onLost: () => void) {
  const generation = useRef(0);
  const { visible, capture } = useWaSourceGuard(source, () => {
    generation.current += 1;
    onLost();
  });
  const begin = (): WaCheck => {
    const taken = ++generation.current;
    const check = capture();
    return () => taken === generation.current && check();
  };
  return { visible, begin };
}

/** Shows a failure that still concerns the screen: the consent banner for a missing consent, else a toast. */
export function sideFailure(error: unknown, ok: WaCheck, onConsent: () => void): void {
  if (!ok()) return;
  if (isAiConsentError(error)) onConsent();
  else showToast(errorText(error));
}
