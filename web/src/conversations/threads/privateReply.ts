// A private reply: the direct chat with a message's author, opened "about" that message, which the
// chat's composer then shows in its private-reply bar.
import type { Message } from '../../core/entities';
import { ApiError } from '../../core/apiError';
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { sessionGuard } from '../../frame/kit';

let pending: { chatId: string; message: Message } | null = null;

/** Opens (or makes) the direct chat with the author and remembers the message for it. */
export async function askPrivately(message: Message): Promise<void> {
  const author = message.authorId;
  if (!author) return;
  const sameSession = sessionGuard();
  try {
    const chat = await clientStore.createChat([author]);
    if (!sameSession()) return;
    pending = { chatId: chat.id, message };
    navigate(`/c/${chat.id}`);
  } catch (error) {
    if (!sameSession()) return;
    const unreachable = error instanceof ApiError && (error.code === 'forbidden' || error.code === 'blocked_user');
    showToast(unreachable ? translate('preply.unreachable') : errorText(error));
  }
}

/** The remembered message, once, and only for the chat it was remembered for. */
export function takeSideSource(chatId: string): Message | null {
  if (!pending || pending.chatId !== chatId) return null;
  const { message } = pending;
  pending = null;
  return message;
}
