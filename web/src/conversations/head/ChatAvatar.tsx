import type { Bootstrap, Conversation } from '../../core/entities';
import { ConversationAvatar, directPeerId, PersonAvatar, personById } from '../../frame/kit';

/** A chat's face in a list that picks one: a direct chat shows the other person, as the conversation list does. */
export function ChatAvatar({ data, c, size }: { data: Bootstrap; c: Conversation; size: number }) {
  const peer = c.kind === 'direct' ? personById(data, directPeerId(data, c)) : null;
  return peer ? <PersonAvatar person={peer} size={size} /> : <ConversationAvatar c={c} size={size} />;
}
