// The record of one linked WhatsApp account for a chat view: whether it can reply from here and whether
// its privacy settings are known yet.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { WaAccount } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { waVisibilityGuard } from './waPrivacyGuard';
import { useWaPrivacyReset } from './waPrivacyHooks';

/** The fields of an account the chat view reads besides the common ones. */
export type WaChatAccount = WaAccount & { sendEnabled?: boolean; chats?: number; groups?: number };

// The body and the composer of a chat ask together: one request serves both.
let asking: Promise<WaChatAccount[]> | null = null;

function loadAccounts(): Promise<WaChatAccount[]> {
  asking ??= clientStore
    .request<{ accounts?: WaChatAccount[] }>('/whatsapp/accounts')
    .then((answer) => answer.accounts ?? [])
    .finally(() => {
      asking = null;
    });
  return asking;
}

/** Replies go out from here only through a connected account that allows it and whose privacy is known. */
export function canSendFrom(acc: WaChatAccount | null | undefined): boolean {
  return Boolean(acc && acc.sendEnabled === true && acc.status === 'connected' && acc.privacyReady !== false);
}

/** `acc` is undefined while loading and null for an account the user does not have (or a failure). */
export function useWaAccount(accountId: string): { acc: WaChatAccount | null | undefined; reload: () => Promise<void> } {
  const [acc, setAcc] = useState<WaChatAccount | null | undefined>(undefined);
  const seq = useRef(0);
  const revision = useClientStore((s) => s.waRevision);

  const load = useCallback(async () => {
    const mine = ++seq.current;
    const ok = waVisibilityGuard();
    try {
      const found = (await loadAccounts()).find((a) => a.id === accountId);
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
    void load();
  }, [load, revision]);

  return { acc, reload: load };
}
