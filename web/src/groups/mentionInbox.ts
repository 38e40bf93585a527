// The pure side of the mention inbox: the service's entries read defensively, where each one was
// written, the list's state line and where the inline reply goes next.
import type { Bootstrap, Conversation, Mention, MessageRef } from '../core/entities';
import { conversationTitle } from '../frame/kit';

export interface MentionItem {
  conversationId: string;
  createdAt: string;
  read: boolean;
  answered: boolean;
  all: boolean;
  message: { id: string; seq: number; authorId: string | null; body: string; mentions: Mention[]; refs: MessageRef[]; attachments: { name: string }[]; topicId: string | null };
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const list = <T>(v: unknown, keep: (x: unknown) => x is T): T[] => (Array.isArray(v) ? v.filter(keep) : []);
const isSpan = (x: unknown): x is { start: number; length: number } => isRecord(x) && typeof x.start === 'number' && typeof x.length === 'number';

export function readMentionItems(raw: readonly unknown[]): MentionItem[] {
  const out: MentionItem[] = [];
  for (const r of raw) {
    if (!isRecord(r) || typeof r.conversationId !== 'string' || !isRecord(r.message)) continue;
    const m = r.message;
    if (typeof m.id !== 'string' || typeof m.seq !== 'number') continue;
    out.push({
      conversationId: r.conversationId,
      createdAt: typeof r.createdAt === 'string' ? r.createdAt : '',
      read: r.read === true,
      answered: r.answered === true,
      all: r.all === true,
      message: {
        id: m.id,
        seq: m.seq,
        authorId: typeof m.authorId === 'string' ? m.authorId : null,
        body: typeof m.body === 'string' ? m.body : '',
        mentions: list(m.mentions, (x): x is Mention => isSpan(x) && typeof (x as { userId?: unknown }).userId === 'string'),
        refs: list(m.refs, (x): x is MessageRef => isSpan(x) && typeof (x as { conversationId?: unknown }).conversationId === 'string'),
        attachments: list(m.attachments, (x): x is { name: string } => isRecord(x) && typeof x.name === 'string'),
        topicId: typeof m.topicId === 'string' ? m.topicId : null,
      },
    });
  }
  return out;
}

export interface MentionPlace {
  glyph: string;
  kind: string;
  title: string;
}

/** What kind of place a conversation is, by its glyph and label key, and its title. */
export function mentionPlace(data: Bootstrap, c: Conversation): MentionPlace {
  const title = conversationTitle(data, c);
  if (c.deriveKind === 'side') return { glyph: '💬', kind: 'mention.wSide', title };
  if (c.kind === 'direct') return { glyph: '👤', kind: 'mention.wDirect', title };
  if (c.kind === 'multi') return { glyph: '👥', kind: 'mention.wMulti', title };
  if (c.kind === 'internal') return { glyph: '◌', kind: 'mention.wInternal', title };
  return { glyph: '#', kind: 'mention.wGroup', title };
}

/** The line the list shows instead of entries, when it shows one. */
export function inboxState(s: { error: string | null; loaded: boolean; count: number; search: string; pending: boolean }): { error: string } | { key: string } | null {
  if (s.error && !s.loaded) return { error: s.error };
  if (!s.loaded) return { key: 'common.loading' };
  if (s.count > 0) return null;
  if (s.search) return { key: 'mention.noResults' };
  return { key: s.pending ? 'mention.allDone' : 'mention.empty' };
}

/** The next entry below the answered one that is still to answer, when its conversation takes posts. */
export function nextToAnswer(items: readonly MentionItem[], from: number, answered: ReadonlySet<string>, canPost: (conversationId: string) => boolean): MentionItem | null {
  for (let i = from + 1; i < items.length; i++) {
    const item = items[i];
    if (item.answered || answered.has(item.message.id)) continue;
    return canPost(item.conversationId) ? item : null;
  }
  return null;
}

/** The body's text in pieces, the mentions apart and mine marked. */
export function mentionPieces(body: string, mentions: readonly Mention[], me: string): { text: string; mention: boolean; mine: boolean }[] {
  const out: { text: string; mention: boolean; mine: boolean }[] = [];
  let at = 0;
  for (const m of [...mentions].sort((a, b) => a.start - b.start)) {
    if (m.start < at || m.start + m.length > body.length) continue;
    if (m.start > at) out.push({ text: body.slice(at, m.start), mention: false, mine: false });
    out.push({ text: body.slice(m.start, m.start + m.length), mention: true, mine: m.userId === me || m.userId === 'all' });
    at = m.start + m.length;
  }
  if (at < body.length) out.push({ text: body.slice(at), mention: false, mine: false });
  return out;
}
