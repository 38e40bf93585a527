// Hooks that keep a WhatsApp surface in step with its chat's privacy.
import { useLayoutEffect, useRef } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import type { WaPrivacyEvent, WaScope } from '../../core/waScope';
import { parseWaSource, waPrivacyEventMatches, waSourceGuard, type WaCheck } from './waPrivacyGuard';

/**
 * Calls `onChange` on every privacy event of the scope (every event without one) and tells whether the
 * scope may be seen; it re-renders on every privacy change.
 */
export function useWaPrivacyReset(onChange: (event: WaPrivacyEvent) => void, scope?: WaScope): boolean {
  const latest = useRef(onChange);
  latest.current = onChange;
  const accountId = scope?.accountId;
  const jid = scope?.jid;
  useLayoutEffect(
    () =>
      clientStore.subscribeWaPrivacy((event) => {
        if (accountId === undefined || waPrivacyEventMatches(event, jid === undefined ? { accountId } : { accountId, jid })) {
          latest.current(event);
        }
      }),
    [accountId, jid],
  );
  useClientStore((state) => state.waPrivacy);
  return accountId === undefined || clientStore.isWaChatVisible(accountId, jid);
}

// An account id no event carries, so a source outside WhatsApp hears no event.
const noAccount: WaScope = { accountId: '\u0000' };

/**
 * The guard of a surface bound to a side-panel source: `visible` is false while its WhatsApp chat is
 * private; `capture` taken before an await fails after it once the chat's privacy changed, the source
 * changed or the surface went away.
 */
export function useWaSourceGuard(sourceKey: string, onLost: () => void): { visible: boolean; capture: () => WaCheck } {
  const chat = parseWaSource(sourceKey);
  const visible = useWaPrivacyReset(() => {
    if (chat) onLost();
  }, chat ?? noAccount);
  const generation = useRef(0);
  useLayoutEffect(() => {
    generation.current += 1;
    return () => {
      generation.current += 1;
    };
  }, [sourceKey]);
  const capture = () => {
    const taken = generation.current;
    const guard = waSourceGuard(sourceKey);
    return () => generation.current === taken && guard();
  };
  return { visible: chat ? visible : true, capture };
}
