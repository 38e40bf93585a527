// The one holder of the personal preferences on a page: loads them for the signed-in user, saves
// changes one at a time (each from a fresh copy, so another device's changes survive), and puts the
// account's appearance over the device's theme whenever a record is adopted.
import { emptyPersonalPreferences, type IssueViewPreferences, type PersonalPreferences } from './types';

const PATH = '/me/personal-preferences';

export interface PreferencesHolderDeps {
  request<T>(path: string, options?: { method?: string; json?: unknown }): Promise<T>;
  /** The signed-in user's id, or null while nobody is signed in. */
  signedInUserId(): string | null;
  applyAppearance(record: PersonalPreferences): void;
  reportError(error: unknown): void;
  /** Window focus, to follow changes made on other devices. */
  onFocus(listener: () => void): void;
}

export type PreferencesHolder = ReturnType<typeof createPreferencesHolder>;

export function createPreferencesHolder(deps: PreferencesHolderDeps) {
  let heldUserId: string | null = null;
  let record: PersonalPreferences = emptyPersonalPreferences;
  let inFlight: Promise<void> | null = null;
  let queue: Promise<unknown> = Promise.resolve();
  let focusInstalled = false;
  const subscribers = new Set<() => void>();

  const notify = () => {
    for (const subscriber of [...subscribers]) subscriber();
  };

  function adopt(userId: string, answer: PersonalPreferences, applyAppearance: boolean): void {
    if (heldUserId !== userId) return;
    record = answer;
    if (applyAppearance) deps.applyAppearance(record);
    notify();
  }

  function load(userId: string, force = false): Promise<void> {
    if (userId !== heldUserId) {
      heldUserId = userId;
      record = emptyPersonalPreferences;
      inFlight = null;
      notify();
    }
    if (inFlight) return inFlight;
    if (!force && record !== emptyPersonalPreferences) return Promise.resolve();
    const loading = deps
      .request<PersonalPreferences>(PATH)
      .then((answer) => adopt(userId, answer, true))
      .finally(() => {
        if (heldUserId === userId && inFlight === loading) inFlight = null;
      });
    inFlight = loading;
    return loading;
  }

  /** Runs one turn after every earlier one; a failure is reported once and fails only its caller. */
  function enqueue(turn: () => Promise<void>): Promise<void> {
    const result = queue.then(turn).catch((error: unknown) => {
      deps.reportError(error);
      throw error;
    });
    queue = result.catch(() => undefined);
    return result;
  }

  function reloadOnFocus(): void {
    void queue.then(() => {
      const userId = deps.signedInUserId();
      if (userId) load(userId, true).catch(deps.reportError);
    });
  }

  return {
    current(): PersonalPreferences {
      return record;
    },

    /** The record when it belongs to the given user, else the empty one. */
    recordFor(userId: string | null | undefined): PersonalPreferences {
      return userId && userId === heldUserId ? record : emptyPersonalPreferences;
    },

    subscribe(subscriber: () => void): () => void {
      subscribers.add(subscriber);
      return () => {
        subscribers.delete(subscriber);
      };
    },

    load,

    /** What a new subscription for a signed-in user does: load unless loaded or loading, and follow focus. */
    ensureLoaded(userId: string): void {
      if (!focusInstalled) {
        focusInstalled = true;
        deps.onFocus(reloadOnFocus);
      }
      if (userId === heldUserId && (inFlight || record !== emptyPersonalPreferences)) return;
      load(userId).catch(deps.reportError);
    },

    update(change: (current: PersonalPreferences) => PersonalPreferences): Promise<void> {
      const userId = deps.signedInUserId();
      return enqueue(async () => {
        if (!userId || deps.signedInUserId() !== userId) return;
        await load(userId, true);
        if (deps.signedInUserId() !== userId || heldUserId !== userId) return;
        const answer = await deps.request<PersonalPreferences>(PATH, { method: 'PUT', json: change(record) });
        adopt(userId, answer, true);
      });
    },

    saveIssues(issues: IssueViewPreferences): Promise<void> {
      const userId = deps.signedInUserId();
      return enqueue(async () => {
        if (!userId || deps.signedInUserId() !== userId) return;
        const answer = await deps.request<PersonalPreferences>(PATH, { method: 'PATCH', json: { issues } });
        adopt(userId, answer, false);
      });
    },
  };
}
