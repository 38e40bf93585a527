// The chains of branched conversations the trace page draws: each starts where the user's view of it
// starts, and lists its branches depth-first, the older ones first.
import type { Conversation } from '../core/entities';

export interface TraceNode {
  conv: Conversation;
  depth: number;
}

const byLastMessage = (a: Conversation, b: Conversation) => (a.lastMessageAt ?? '').localeCompare(b.lastMessageAt ?? '');

export function traceChains(conversations: readonly Conversation[]): TraceNode[][] {
  const shown = conversations.filter((c) => c.kind !== 'direct');
  const visible = new Set(shown.map((c) => c.id));
  const children = new Map<string, Conversation[]>();
  for (const c of shown) {
    if (!c.parentId || !visible.has(c.parentId)) continue;
    const list = children.get(c.parentId) ?? [];
    list.push(c);
    children.set(c.parentId, list);
  }
  for (const list of children.values()) list.sort(byLastMessage);
  const chainFrom = (root: Conversation): TraceNode[] => {
    const nodes: TraceNode[] = [];
    const walk = (c: Conversation, depth: number) => {
      nodes.push({ conv: c, depth });
      for (const child of children.get(c.id) ?? []) walk(child, depth + 1);
    };
    walk(root, 0);
    return nodes;
  };
  const parentHidden = (c: Conversation) => !c.parentId || !visible.has(c.parentId);
  const roots = shown.filter((c) => children.has(c.id) && parentHidden(c));
  // A branch whose parent the user cannot see, with no branches of its own, is a chain of one.
  const loose = shown.filter((c) => c.parentId && !visible.has(c.parentId) && !children.has(c.id));
  return [...roots, ...loose].map(chainFrom);
}
