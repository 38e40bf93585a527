// What the topic bar and editor decide without the page: the limits, the preselected icon and colour,
// the colour class of a flag or tag, the new order after a drop, and messages counted per topic.
import { topicColors } from '../../core/contract/constants';
import type { Message, Topic } from '../../core/entities';

/** Active topics a conversation may hold. */
export const maxActiveTopics = 50;
export const topicNameMax = 40;

/** The icons the editor offers, in the order it offers them. */
export const topicIcons = ['🌐', '🌱', '💰', '📣', '📈', '🤝', '🎯', '🧾', '⚙️', '📦', '🎓', '⚖️'] as const;

/** The editor's first choices: the first icon and colour no topic uses yet (archived ones count). */
export function firstUnused(list: readonly Topic[]): { icon: string; color: string } {
  const icons = new Set(list.map((t) => t.icon));
  const colors = new Set(list.map((t) => t.color));
  return {
    icon: topicIcons.find((i) => !icons.has(i)) ?? topicIcons[0],
    color: topicColors.find((c) => !colors.has(c)) ?? 'blue',
  };
}

/** The colour class of a topic's flag or tag: grey while archived, blue when its colour is unknown. */
export function topicColorClass(topic: Topic): string {
  if (topic.archivedAt) return 'c-gray';
  return `c-${(topicColors as readonly (string | null | undefined)[]).includes(topic.color) ? topic.color : 'blue'}`;
}

/** Active topics by position alone, ties in list order. */
export function byPosition(list: readonly Topic[]): Topic[] {
  return list
    .map((t, at) => ({ t, at }))
    .filter(({ t }) => !t.archivedAt)
    .sort((a, b) => (a.t.position ?? 0) - (b.t.position ?? 0) || a.at - b.at)
    .map(({ t }) => t);
}

/**
 * The ids after dropping one topic on another: the dragged one leaves the order, then goes in at the
 * target's index of the shortened list, one further when it stood before the target. Null when
 * nothing moves.
 */
export function droppedOrder(ordered: readonly Topic[], draggedId: string, targetId: string): string[] | null {
  const ids = ordered.map((t) => t.id);
  const from = ids.indexOf(draggedId);
  if (from < 0 || draggedId === targetId || !ids.includes(targetId)) return null;
  const rest = ids.filter((id) => id !== draggedId);
  const to = rest.indexOf(targetId) + (from < ids.indexOf(targetId) ? 1 : 0);
  rest.splice(to, 0, draggedId);
  return rest;
}

/** How many of the messages carry each topic id. */
export function messagesPerTopic(messages: readonly Message[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const m of messages) if (m.topicId && !m.deletedAt) counts.set(m.topicId, (counts.get(m.topicId) ?? 0) + 1);
  return counts;
}
