// The record of one linked WhatsApp account for a chat view: whether it can reply from here and whether
// its privacy settings are known yet.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { WaAccount } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { loadWaAccountsShared } from './waAccounts';
import { waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';

/** Replies go out from here only through a connected account that allows it and whose privacy is known. */
export function canSendFrom(acc: WaAccount | null | undefined): boolean {
  return Boolean(acc && acc.sendEnabled === true && acc.status === 'connected' && acc.privacyReady !== false);
}

/** `acc` is undefined while loading and null for an account the user does not have (or a failure). */
export function useWaAccount(accountId: string): { acc: WaAccount | null | undefined; reload: () => Promise<void> } {
  const [acc, setAcc] = useState<WaAccount | null | undefined>(undefined);
  const seq = useRef(0);
  const revision = useClientStore((s) => s.waRevision);

  const pick = useCallback(async (force: boolean) => {
    const mine = ++seq.current;
    const ok = waVisibilityGuard();
    try {
      const found = (await loadWaAccountsShared(force)).find((a) => a.id === accountId);
      if (mine === seq.current && ok()) setAcc(found ? { ...found } : null);
    } catch {
      if (mine === seq.current && ok()) setAcc(null);
    }
  }, [accountId]);

  useWaPrivacyReset(
    (event) => {
      seq.current += 1;
      if (event.reset) setAcc((a) => (a ? { ...a, privacyReady: false, chats: 0, groups: 0 } : a));
    },
    { accountId },
  );

  useEffect(() => {
    void pick(false);
  }, [pick, revision]);

  const reload = useCallback(() => pick(true), [pick]);
  return { acc, reload };
}
