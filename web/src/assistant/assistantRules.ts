// The assistant's rules that need no screen: what a request carries, which phrases confirm, which
// messages await an answer, and how proposed actions look.
import { cutCodeUnits, sharedPrefix } from '../core/helpers';
import type { Message } from '../core/entities';

export type ActionStatus = 'pending' | 'done' | 'undone' | 'failed';

export interface ProposedAction {
  id: string;
  kind: string;
  target: string;
  text: string;
  detail?: string | null;
  /** Present while the action can still be run. */
  token?: string;
  undoToken?: string;
  link?: string | null;
  status: ActionStatus;
  error?: string | null;
}

export interface AssistantTurn {
  role: 'user' | 'assistant';
  content: string;
  at: number;
  actions?: ProposedAction[];
  suggestions?: string[];
}

/** The body of an assistant message that proposes actions to one person. */
export interface QxActionsPayload {
  k: 'qx.actions';
  forUserId: string;
  actions: ProposedAction[];
  suggestions?: string[];
}

export const longPressMs = 450;
export const voiceInputMaxMs = 60_000;
export const recorderSliceMs = 250;
export const minRecordingBytes = 1500;
export const keptTurns = 40;
export const sentTurns = 20;
export const turnUnits = 4000;
export const thinkingMs = 90_000;
export const thinkingCheckMs = 5000;

/** The glyph and the confirm button's text key of each action kind. */
export const actionKindIcons: Readonly<Record<string, { glyph: string; confirm: string }>> = {
  send_message: { glyph: '✉', confirm: 'ai.send' },
  create_group: { glyph: '▦', confirm: 'ai.create' },
  create_issue: { glyph: '◆', confirm: 'ai.confirm' },
  update_issue: { glyph: '✓', confirm: 'ai.confirm' },
  create_event: { glyph: '▤', confirm: 'ai.confirm' },
  cancel_event: { glyph: '⊘', confirm: 'ai.cancelEvent' },
  mark_read: { glyph: '◉', confirm: 'ai.confirm' },
  save_note: { glyph: '✎', confirm: 'ai.confirm' },
  remind: { glyph: '⏰', confirm: 'ai.confirm' },
};

export function kindLook(kind: string): { glyph: string; confirm: string } {
  return Object.hasOwn(actionKindIcons, kind) ? actionKindIcons[kind] : { glyph: '', confirm: 'ai.confirm' };
}

/** A short "send it": an optional sí, then envía/manda (with lo, la, los, las), dale, send, send them, send it. */
export const sendConfirmPattern = /^\s*(?:s[ií](?:\s*,\s*|\s+))?(?:(?:env[ií]a|m[áa]nda)(?:l[oa]s?)?|dale|send(?:\s+(?:them|it))?)\s*[.!]?\s*$/iu;

/** The assistant turn of the latest proposal: the last one that proposed any action. */
export function latestProposal(turns: readonly AssistantTurn[]): AssistantTurn | null {
  for (let i = turns.length - 1; i >= 0; i--) {
    const turn = turns[i];
    if (turn.role === 'assistant' && (turn.actions?.length ?? 0) > 0) return turn;
  }
  return null;
}

/** The actions a confirming phrase runs: the pending ones of the latest proposal, never older ones. */
export function confirmableActions(turns: readonly AssistantTurn[]): ProposedAction[] {
  return (latestProposal(turns)?.actions ?? []).filter((a) => a.status === 'pending' && a.token);
}

/** Every action of the history that can still be run. */
export function pendingActions(turns: readonly AssistantTurn[]): ProposedAction[] {
  return turns.flatMap((t) => (t.actions ?? []).filter((a) => a.status === 'pending' && a.token));
}

/** One turn as a request carries it: an actions summary in brackets after the content, trimmed and cut to 4000. */
export function requestContent(turn: Pick<AssistantTurn, 'content' | 'actions'>): string {
  const actions = turn.actions ?? [];
  if (actions.length === 0) return cutCodeUnits(turn.content.trim(), turnUnits);
  const summary = actions.map((a) => `${a.status}: ${a.kind} → ${a.target}: ${a.text}`).join(' | ');
  return cutCodeUnits(`${turn.content}\n[${summary}]`.trim(), turnUnits);
}

/** Whether a turn carries anything the service takes: a blank one would make it refuse every later request. */
export function sendableTurn(turn: Pick<AssistantTurn, 'content' | 'actions'>): boolean {
  return requestContent(turn) !== '';
}

/** The messages of a turn request: the last 20 sendable turns of the history. */
export function requestMessages(turns: readonly AssistantTurn[]): { role: AssistantTurn['role']; content: string }[] {
  return turns
    .filter(sendableTurn)
    .slice(-sentTurns)
    .map((t) => ({ role: t.role, content: requestContent(t) }));
}

/** Changes one action, found by id in any turn. */
export function patchAction(turns: readonly AssistantTurn[], id: string, patch: Partial<ProposedAction>): AssistantTurn[] {
  return turns.map((t) =>
    t.actions?.some((a) => a.id === id) ? { ...t, actions: t.actions.map((a) => (a.id === id ? withoutEmpty({ ...a, ...patch }) : a)) } : t,
  );
}

function withoutEmpty(a: ProposedAction): ProposedAction {
  const copy = { ...a };
  if (copy.token === undefined) delete copy.token;
  if (copy.undoToken === undefined) delete copy.undoToken;
  return copy;
}

/** The browser's IANA time zone, else Bogotá's. */
export function assistantTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'America/Bogota';
  } catch {
    return 'America/Bogota';
  }
}

const recorderTypes = ['audio/webm;codecs=opus', 'audio/mp4', 'audio/webm', 'audio/ogg;codecs=opus'];

/** The first recording type the browser supports; empty for its own default. */
export function pickRecorderType(): string {
  if (typeof MediaRecorder === 'undefined' || typeof MediaRecorder.isTypeSupported !== 'function') return '';
  return recorderTypes.find((t) => MediaRecorder.isTypeSupported(t)) ?? '';
}

export function voiceInputSupported(): boolean {
  return typeof navigator !== 'undefined' && typeof navigator.mediaDevices?.getUserMedia === 'function' && typeof MediaRecorder !== 'undefined';
}

const actionsPrefix = '{"k":"qx.actions"';

/** Whether a message's body is meant as an actions payload (it may still fail to parse). */
export function isActionsBody(body: string | null | undefined): boolean {
  return typeof body === 'string' && body.startsWith(actionsPrefix);
}

/** The payload of an actions body; null when it does not parse as one. */
export function parseActionsPayload(body: string): QxActionsPayload | null {
  try {
    const value: unknown = JSON.parse(body);
    if (!value || typeof value !== 'object') return null;
    const p = value as Partial<QxActionsPayload>;
    if (p.k !== 'qx.actions' || typeof p.forUserId !== 'string' || !Array.isArray(p.actions)) return null;
    return { k: 'qx.actions', forUserId: p.forUserId, actions: p.actions, suggestions: Array.isArray(p.suggestions) ? p.suggestions : [] };
  } catch {
    return null;
  }
}

const qxMention = /(^|\s)@qx(?![\p{L}\p{N}_])/iu;

export function mentionsAssistant(text: string): boolean {
  return qxMention.test(text);
}

/**
 * Whether the assistant's answer is awaited: my last text message that asks it (any in its direct chat,
 * else one with "@qx") has no assistant message after it and is at most 90 s old.
 */
export function awaitsAnswer(messages: readonly Message[], me: string, assistantId: string, inDm: boolean, now: number): boolean {
  const asks = (m: Message) => m.authorId === me && (m.kind ?? 'text') === 'text' && !m.deletedAt && (inDm || mentionsAssistant(m.body));
  const at = lastTurn(messages, `${me} ${assistantId} ${inDm}`, (m) => m.authorId === assistantId || asks(m));
  if (at < 0 || messages[at].authorId === assistantId) return false;
  const askedAt = Date.parse(messages[at].createdAt);
  return Number.isFinite(askedAt) && now - askedAt <= thinkingMs;
}

interface FoundTurn {
  /** The window looked at, held weakly. */
  messages: WeakRef<readonly Message[]>;
  rule: string;
  at: number;
}

/**
 * The last answer or ask found in each of the windows looked at lately, newest first: the open
 * conversation and the assistant's own chat are asked after each other on every change, and one
 * remembered window would make each read the other's whole history again.
 */
const found: FoundTurn[] = [];
const FOUND_KEPT = 8;

/**
 * The index of the last message that is an answer or an ask (-1 when none). The window grows at its
 * end, so only the messages after the run it shares with the last window of the same conversation
 * looked at are read again, unless the turn found then lies among those that changed.
 */
function lastTurn(messages: readonly Message[], rule: string, isTurn: (m: Message) => boolean): number {
  const first = messages[0];
  const index = found.findIndex((f) => f.rule === rule && f.messages.deref()?.[0] === first);
  const last = index < 0 ? null : found[index];
  const seen = last?.messages.deref();
  const kept = seen ? sharedPrefix(seen, messages) : 0;
  let at = messages.length - 1;
  while (at >= kept && !isTurn(messages[at])) at--;
  if (at < kept && last && kept > 0 && last.at < kept) at = last.at;
  else while (at >= 0 && !isTurn(messages[at])) at--;
  if (index >= 0) found.splice(index, 1);
  found.unshift({ messages: new WeakRef(messages), rule, at });
  found.length = Math.min(found.length, FOUND_KEPT);
  return at;
}

/** Asked of the bubble when a long press ends: stop listening now. */
export const assistantReleaseEvent = 'tolmur:assistant-release';
