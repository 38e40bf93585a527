// The side conversation's words: which chat it is about (its source key), the messages, drafts and
// suggestions the service answers, and what a hosting chat view offers to act on itself.

/** The source key of a conversation of the network. */
export function conversationSource(conversationId: string): string {
  return `c:${conversationId}`;
}

/** The source key of a linked WhatsApp chat. */
export function waSource(accountId: string, jid: string): string {
  return `wa:${accountId}:${jid}`;
}

/** Whether a failure asks for the standing AI consent first. */
export function isAiConsentError(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { code?: unknown }).code === 'ai_consent_required';
}

export interface SideQuote {
  id: string;
  author: string;
  text: string;
}

export type DraftStyle = 'short' | 'warm' | 'action';

export interface SideDraft {
  style: DraftStyle;
  text: string;
  /** "task" opens the new-task dialog; any other kind a reminder. */
  action?: { kind: string; title: string; assigneeName?: string; due?: string };
}

export type SuggestionKind = 'reply' | 'task' | 'reminder' | 'message_person' | 'summary';

export interface SideSuggestion {
  id: string;
  kind: SuggestionKind | (string & {});
  title: string;
  detail?: string;
  draft?: string;
  params?: { assigneeName?: string; due?: string; personName?: string };
  forMessageIds: string[];
}

export interface SideMessage {
  id: string;
  role: 'user' | 'qx';
  body: string;
  createdAt: string;
  quoted: SideQuote[] | null;
  extra: {
    pending: { text: string; messageId?: string }[];
    drafts: SideDraft[];
    followUps: string[];
    suggestions: SideSuggestion[];
  } | null;
}

export const tones = ['me', 'shorter', 'formal', 'more'] as const;
export type Tone = (typeof tones)[number];

/** What the chat view hosting the panel does on the chat itself. */
export interface SidePanelHost {
  /** Puts the text in the chat's composer; nothing is sent. */
  useDraft(text: string): void;
  task(task: { title?: string; assigneeName?: string; due?: string; messageId?: string }): Promise<void> | void;
  reminder(reminder: { title?: string; due?: string; messageId?: string }): Promise<void> | void;
  messagePerson?(name: string, text: string): Promise<void> | void;
}

/** A question or a reply asked of the panel from outside it; `key` is new per request. */
export interface SidePanelRequest {
  key: number;
  kind: 'ask' | 'reply';
  text?: string;
  ids?: string[];
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const optional = (value: unknown): string | undefined => (typeof value === 'string' && value ? value : undefined);

export function draftsOf(raw: unknown): SideDraft[] {
  return list(raw).flatMap((d): SideDraft[] => {
    if (!isObject(d) || !text(d.text)) return [];
    const style: DraftStyle = d.style === 'warm' || d.style === 'action' ? d.style : 'short';
    const a = d.action;
    const action = isObject(a) && text(a.title)
      ? { kind: text(a.kind), title: text(a.title), assigneeName: optional(a.assigneeName), due: optional(a.due) }
      : undefined;
    return [action ? { style, text: text(d.text), action } : { style, text: text(d.text) }];
  });
}

export function suggestionsOf(raw: unknown): SideSuggestion[] {
  return list(raw).flatMap((s): SideSuggestion[] => {
    if (!isObject(s) || !text(s.id)) return [];
    const p = isObject(s.params) ? s.params : null;
    return [{
      id: text(s.id),
      kind: text(s.kind),
      title: text(s.title),
      detail: optional(s.detail),
      draft: optional(s.draft),
      params: p ? { assigneeName: optional(p.assigneeName), due: optional(p.due), personName: optional(p.personName) } : undefined,
      forMessageIds: list(s.forMessageIds).filter((id): id is string => typeof id === 'string'),
    }];
  });
}

/** A side message as the service answers it; null for anything without an id. */
export function sideMessageOf(raw: unknown): SideMessage | null {
  if (!isObject(raw) || !text(raw.id)) return null;
  const quoted = Array.isArray(raw.quoted)
    ? raw.quoted.filter(isObject).map((q) => ({ id: text(q.id), author: text(q.author), text: text(q.text) }))
    : null;
  const e = isObject(raw.extra) ? raw.extra : null;
  return {
    id: text(raw.id),
    role: raw.role === 'user' ? 'user' : 'qx',
    body: text(raw.body),
    createdAt: text(raw.createdAt),
    quoted: quoted && quoted.length ? quoted : null,
    extra: e
      ? {
          pending: list(e.pending).filter(isObject).map((p) => ({ text: text(p.text), messageId: optional(p.messageId) })),
          drafts: draftsOf(e.drafts),
          followUps: list(e.followUps).filter((f): f is string => typeof f === 'string' && f.trim() !== ''),
          suggestions: suggestionsOf(e.suggestions),
        }
      : null,
  };
}

export function sideMessagesOf(raw: unknown): SideMessage[] {
  return list(raw).map(sideMessageOf).filter((m): m is SideMessage => m !== null);
}

/** Whether a chip's whole text asks for reply drafts rather than a question. */
export function isReplyChip(chip: string): boolean {
  const words = chip.trim().toLowerCase().normalize('NFD').replace(/\p{M}/gu, '').replace(/\s+/g, ' ');
  return words === 'responder por mi' || words === 'reply for me';
}
