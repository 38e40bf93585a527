// The user's notes conversation, which reminders made from a WhatsApp chat belong to.
import { notesConversationId } from '../assistant';
import type { Conversation } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { isSelfChat } from '../frame/kit';

function findNotes(id: string): Conversation | null {
  const data = clientStore.getState().data;
  if (!data) return null;
  return data.conversations.find((c) => c.id === id) ?? data.conversations.find((c) => isSelfChat(data, c)) ?? null;
}

/** The notes conversation, loading the bootstrap once more when it is not known yet; null when still absent. */
export async function ensureNotesConversation(): Promise<Conversation | null> {
  const id = await notesConversationId();
  const found = findNotes(id);
  if (found) return found;
  await clientStore.loadBootstrap();
  return findNotes(id);
}
