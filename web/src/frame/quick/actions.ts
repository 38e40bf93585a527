import { errorText } from '../i18n';
import { showToast } from '../overlays';
import { goToConversation, openDirectWith } from './openDirect';
import { firstResult, type QuickResults, type QuickSection } from './search';

/** Opens a person's chat from a result; a failure becomes a toast. */
export function openPersonChat(personId: string): void {
  openDirectWith(personId).catch((err: unknown) => showToast(errorText(err)));
}

/** The action of Enter in a search field, or null when nothing was found. */
export function firstResultAction(results: QuickResults, order: readonly QuickSection[]): (() => void) | null {
  const first = firstResult(results, order);
  if (!first) return null;
  if (first.kind === 'person') return () => openPersonChat(first.person.id);
  return () => goToConversation(first.conversation.id);
}
