import type { Bootstrap, Conversation } from '../../core/entities';

/** A conversation's name, else the names of its other members, else its id. */
export function conversationName(c: Conversation, data: Bootstrap): string {
  if (c.name) return c.name;
  const names = (c.memberIds ?? [])
    .filter((id) => id !== data.me.id)
    .map((id) => data.people?.find((p) => p.id === id)?.name)
    .filter((name): name is string => !!name);
  return names.length ? names.join(', ') : c.id;
}

export function conversationItems(conversations: Conversation[], data: Bootstrap) {
  return conversations.map((c) => ({ key: c.id, name: conversationName(c, data), href: `/c/${c.id}` }));
}
