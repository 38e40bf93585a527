// The page's personal preferences, bound to the client store, the theme and the toasts.
import { useEffect, useSyncExternalStore } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText } from '../i18n';
import { showToast } from '../overlays';
import { setAccentColor, setThemePreference } from '../theme';
import { createPreferencesHolder } from './holder';
import type { ConversationPreferences, IssueViewPreferences, PersonalPreferences } from './types';

/** The account's theme and accent win over the device's; a record without them clears the accent only. */
export function applyAccountAppearance(record: PersonalPreferences): void {
  if (record.appearance) {
    setThemePreference(record.appearance.mode);
    setAccentColor(record.appearance.accent);
  } else {
    setAccentColor(null);
  }
}

export const personalPreferences = createPreferencesHolder({
  request: (path, options) => clientStore.request(path, options),
  signedInUserId: () => clientStore.getState().data?.me.id ?? null,
  applyAppearance: applyAccountAppearance,
  reportError: (error) => showToast(errorText(error)),
  onFocus: (listener) => window.addEventListener('focus', listener),
});

export function usePersonalPreferences(): PersonalPreferences {
  const userId = useClientStore((s) => s.data?.me.id ?? null);
  useEffect(() => {
    if (userId) personalPreferences.ensureLoaded(userId);
  }, [userId]);
  const snapshot = () => personalPreferences.recordFor(userId);
  return useSyncExternalStore(personalPreferences.subscribe, snapshot, snapshot);
}

export function updatePersonalPreferences(change: (current: PersonalPreferences) => PersonalPreferences): Promise<void> {
  return personalPreferences.update(change);
}

export function setConversationPreference(conversationId: string, patch: ConversationPreferences): Promise<void> {
  return personalPreferences.update((current) => ({
    ...current,
    conversations: { ...current.conversations, [conversationId]: { ...current.conversations[conversationId], ...patch } },
  }));
}

export function saveIssuePreferences(issues: IssueViewPreferences): Promise<void> {
  return personalPreferences.saveIssues(issues);
}
