// The line above the first message that was unread when the conversation opened.
import { translate } from '../../frame/i18n';

/** `unread` is the count at opening; `here` when a topic or "general" shows only part of it. */
export function UnreadDivider({ id, unread, here }: { id: string; unread: number; here: boolean }) {
  return (
    <div id={`new-${id}`} className="conv-divider" role="separator">
      <span>{!here ? (unread === 1 ? translate('chat.newMessagesOne') : translate('chat.newMessages', { n: unread })) : translate('chat.newHere')}</span>
    </div>
  );
}
