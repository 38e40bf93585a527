import type { Bootstrap, Conversation } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { firstName, isSideChat, personById } from '../../frame/kit';

/** What the empty text box says: whom a side chat goes to, the topic a filtered view posts in, else the conversation. */
export function composerPlaceholder(data: Bootstrap, c: Conversation, title: string, topicName: string | undefined): string {
  if (isSideChat(c)) {
    const others = (c.memberIds ?? []).filter((id) => id !== data.me.id);
    return others.length === 1 ? translate('side.placeholder', { name: firstName(personById(data, others[0])?.name) }) : translate('side.placeholderMany');
  }
  if (topicName) return translate('topic.placeholder', { name: topicName });
  return translate('chat.placeholder', { name: title });
}
