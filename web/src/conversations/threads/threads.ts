// The rules of branch conversations that need no screen: a thread's name and kinds, and the branches of a
// conversation or message.
import { cutCodeUnits } from '../../core/helpers';
import type { Bootstrap, Conversation, Organization } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { childrenByParent, conversationTitle, isSideChat, orgById, personById } from '../../frame/kit';
import { workspaceOf } from '../../frame/kit/lookups';

export type ThreadKind = 'same' | 'internal' | 'directive';

const EXCERPT_UNITS = 40;
const QUOTE_UNITS = 220;

const squeeze = (text: string) => text.replace(/\s+/g, ' ').trim();

/** The message's text cut to 40 units at its last space, with "…" when anything was cut. */
export function shortExcerpt(body: string): string {
  const text = squeeze(body);
  if (text.length <= EXCERPT_UNITS) return text;
  const head = cutCodeUnits(text, EXCERPT_UNITS);
  const space = head.lastIndexOf(' ');
  return `${space >= 0 ? head.slice(0, space) : head}…`;
}

/** The first 220 units of the message's text, as the thread dialog quotes it. */
export const quotedExcerpt = (body: string) => cutCodeUnits(squeeze(body), QUOTE_UNITS);

/** The name a new thread of the kind starts with. */
export const threadName = (kind: ThreadKind, body: string) => `${translate(`derive.prefix.${kind}`)} · ${shortExcerpt(body)}`;

/** Team and leads threads exist only in workspace conversations. */
export const threadKinds = (conv: Conversation): ThreadKind[] => (conv.workspaceId ? ['same', 'internal', 'directive'] : ['same']);

/** Whether the user may start a thread here: posting, and not from a direct chat of a space nor from another branch outside spaces. */
export function threadsAllowed(data: Bootstrap, conv: Conversation): boolean {
  if (conv.canPost === false) return false;
  if (conv.workspaceId) return conv.kind !== 'direct' && workspaceOf(data, conv)?.myRole !== 'guest';
  return !conv.parentId;
}

export const newestFirst = (a: Conversation, b: Conversation) => (b.lastMessageAt ?? '').localeCompare(a.lastMessageAt ?? '');

/** The conversation's branches (of one message when given): open ones first, then the newest. */
export function threadsOf(data: Bootstrap, conversationId: string, messageId?: string): Conversation[] {
  const children = (childrenByParent(data.conversations).get(conversationId) ?? []).filter((c) => !messageId || c.parentMessageId === messageId);
  return children.sort((a, b) => Number(Boolean(a.returnedAt)) - Number(Boolean(b.returnedAt)) || newestFirst(a, b));
}

const TITLE_PREFIX = /^(sidechat|consulta|hilo|thread|interno|internal|derivada|branch|diagnóstico|diagnosis|decisión|decision)\s*·\s*/i;

/** The branch's title without the word its kind put in front. */
export const threadTitle = (data: Bootstrap, c: Conversation) => conversationTitle(data, c).replace(TITLE_PREFIX, '');

export interface MessageBranches {
  threads: Conversation[];
  sides: Conversation[];
}

/** The branches of each message of the conversation, threads apart from side chats. */
export function branchesByMessage(data: Bootstrap, conversationId: string): Map<string, MessageBranches> {
  const map = new Map<string, MessageBranches>();
  for (const c of threadsOf(data, conversationId)) {
    if (!c.parentMessageId) continue;
    let entry = map.get(c.parentMessageId);
    if (!entry) map.set(c.parentMessageId, (entry = { threads: [], sides: [] }));
    (isSideChat(c) ? entry.sides : entry.threads).push(c);
  }
  for (const entry of map.values()) entry.sides.sort(newestFirst);
  return map;
}

/** The distinct organizations of the conversation's members, as their people records name them. */
export function orgsOfConversation(data: Bootstrap, c: Conversation): Organization[] {
  const seen = new Map<string, Organization>();
  for (const id of c.memberIds ?? []) {
    const org = orgById(data, personById(data, id)?.orgId);
    if (org && !seen.has(org.id)) seen.set(org.id, org);
  }
  return [...seen.values()];
}
