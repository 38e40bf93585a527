// The ways other screens reach the assistant and the personal notes: their chats are asked of the
// service once per page load and user, then reused.
import type { Message } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { sessionGuard } from '../frame/kit';

const chats = new Map<string, Promise<string>>();

/** The id of a chat the service makes on first use, asked once per page load for each user. */
function chatId(path: '/assistant/chat' | '/me/notes'): Promise<string> {
  const key = `${clientStore.getState().data?.me.id ?? ''} ${path}`;
  let id = chats.get(key);
  if (!id) {
    id = clientStore.request<{ id: string }>(path, { method: 'POST', json: {} }).then(async ({ id: found }) => {
      if (!clientStore.getState().data?.conversations.some((c) => c.id === found)) await clientStore.loadBootstrap();
      return found;
    });
    // A failure is asked again next time.
    id.catch(() => chats.delete(key));
    chats.set(key, id);
  }
  return id;
}

async function openChat(path: '/assistant/chat' | '/me/notes'): Promise<void> {
  const sameSession = sessionGuard();
  try {
    const id = await chatId(path);
    if (sameSession()) navigate(`/c/${id}`);
  } catch (error) {
    if (sameSession()) showToast(errorText(error));
  }
}

/** Opens the direct chat with the assistant. */
export function openAssistantChat(): Promise<void> {
  return openChat('/assistant/chat');
}

/** The id of the user's personal notes chat, made by the service on first use. */
export function notesConversationId(): Promise<string> {
  return chatId('/me/notes');
}

/** Opens the user's personal notes chat. */
export function openNotesChat(): Promise<void> {
  return openChat('/me/notes');
}

/** Keeps a copy of a message in the notes chat, with where it came from. */
export async function saveToNotes(message: Message, authorName: string): Promise<void> {
  const sameSession = sessionGuard();
  try {
    const id = await chatId('/me/notes');
    if (!sameSession()) return;
    await clientStore.send(id, message.body, null, {
      source: 'brondix',
      author: authorName,
      sentAt: message.createdAt,
      fromConversationId: message.conversationId,
    });
    showToast(translate('self.saved'), { label: translate('lin.open'), run: () => navigate(`/c/${id}`) });
  } catch (error) {
    if (sameSession()) showToast(errorText(error));
  }
}
