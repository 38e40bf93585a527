import { clientStore } from '../../core/store/clientStore';
import { focusPane } from '../grid/paneGridStore';
import { findDirectWith } from '../kit';
import { navigate } from '../router';

/** Opens a conversation's page and flashes its pane, with the cursor in its composer. */
export function goToConversation(id: string): void {
  navigate(`/c/${id}`);
  focusPane(id);
}

/** Opens the direct chat with a person (my notes for my own id), creating it when there is none. */
export async function openDirectWith(personId: string): Promise<void> {
  const data = clientStore.getState().data;
  if (!data) return;
  const existing = findDirectWith(data, personId);
  if (existing) {
    goToConversation(existing.id);
    return;
  }
  if (personId === data.me.id) {
    const notes = await clientStore.request<{ id: string }>('/me/notes', { method: 'POST', json: {} });
    if (!clientStore.getState().data?.conversations.some((c) => c.id === notes.id)) await clientStore.loadBootstrap();
    goToConversation(notes.id);
    return;
  }
  const chat = await clientStore.request<{ id: string }>('/chats', { method: 'POST', json: { userIds: [personId] } });
  await clientStore.loadBootstrap();
  goToConversation(chat.id);
}
