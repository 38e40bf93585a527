import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { initialClientState } from '../core/store/state';
import { installProviderRecordPruning } from './providerRecordPruning';

const PROOF = 'tolmur:meeting-proof';
const ATTEMPTS = 'tolmur:meeting-attempts';
const bootstrap = (id: string): Bootstrap => ({ me: { id, name: 'Ana' }, conversations: [], waInbox: [] });

function leaveRecordsOf(userId: string) {
  sessionStorage.setItem(PROOF, JSON.stringify({ provider: 'zoom', userId, verifier: 'v', createdAt: 1 }));
  localStorage.setItem(ATTEMPTS, JSON.stringify({ userId, attempts: {} }));
}

describe('provider record pruning on the store', () => {
  let uninstall: () => void;
  beforeAll(() => {
    uninstall = installProviderRecordPruning(clientStore);
  });
  afterAll(() => uninstall());
  beforeEach(() => {
    clientStore.set(initialClientState());
    sessionStorage.clear();
    localStorage.clear();
  });

  it('removes provider records of another user after a change', () => {
    leaveRecordsOf('u2');
    clientStore.set({ status: 'ready', data: bootstrap('u1') });
    expect(sessionStorage.getItem(PROOF)).toBeNull();
    expect(localStorage.getItem(ATTEMPTS)).toBeNull();
  });

  it("keeps the signed-in user's own records", () => {
    leaveRecordsOf('u1');
    clientStore.set({ status: 'ready', data: bootstrap('u1') });
    expect(sessionStorage.getItem(PROOF)).not.toBeNull();
    expect(localStorage.getItem(ATTEMPTS)).not.toBeNull();
  });

  it('removes every record once signed out, and touches none while still loading without data', () => {
    leaveRecordsOf('u1');
    clientStore.set({ waRevision: 1 });
    expect(sessionStorage.getItem(PROOF)).not.toBeNull();
    clientStore.set({ status: 'anonymous' });
    expect(sessionStorage.getItem(PROOF)).toBeNull();
    expect(localStorage.getItem(ATTEMPTS)).toBeNull();
  });

  it('leaves the records alone once uninstalled', () => {
    uninstall();
    leaveRecordsOf('u2');
    clientStore.set({ status: 'anonymous' });
    expect(sessionStorage.getItem(PROOF)).not.toBeNull();
    uninstall = installProviderRecordPruning(clientStore);
  });
});
