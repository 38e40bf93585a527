// What a drag carries: one type per thing that can be dragged, and the six grid kinds written and read back.
import type { GridDragItem } from './gridItems';
import { sectionPaneKinds } from './paneKeys';

export const conversationDragType = 'application/x-tolmur-conversation';
export const mailDragType = 'application/x-tolmur-mail';
export const waDragType = 'application/x-tolmur-wa';
export const waMessageDragType = 'application/x-tolmur-wamsg';
export const sectionDragType = 'application/x-tolmur-section';
export const taskDragType = 'application/x-tolmur-task';
export const issueIdDragType = 'application/x-tolmur-issue-id';
export const fileDragType = 'application/x-tolmur-file';

/** The grid kinds in the order a drag's kind is picked: a task drag also carries the task id type. */
const gridDragTypes = {
  chat: conversationDragType,
  mail: mailDragType,
  wa: waDragType,
  wamsg: waMessageDragType,
  section: sectionDragType,
  task: taskDragType,
} as const;

export type GridDragKind = keyof typeof gridDragTypes;
const gridDragKinds = Object.keys(gridDragTypes) as GridDragKind[];

/** The payload of a grid kind: the item read back without its kind. */
export type GridDragPayload<K extends GridDragKind> = Omit<Extract<GridDragItem, { kind: K }>, 'kind'>;

/** The part of a drag event the writers need; React's and the DOM's events both fit. */
export interface DragSource {
  dataTransfer: DataTransfer | null;
}

export function setGridDragData<K extends GridDragKind>(event: DragSource, kind: K, payload: GridDragPayload<K>, label: string): void {
  const transfer = event.dataTransfer;
  if (!transfer) return;
  const data = kind === 'chat' ? (payload as unknown as GridDragPayload<'chat'>).id : JSON.stringify(payload);
  transfer.setData(gridDragTypes[kind], data);
  transfer.setData('text/plain', label);
  transfer.effectAllowed = 'copyMove';
}

/** The grid kind of a drag by its list of types, or null when it carries none. */
export function gridDragKind(types: ArrayLike<string> | Iterable<string>): GridDragKind | null {
  const carried = new Set(Array.from(types as ArrayLike<string>));
  return gridDragKinds.find((kind) => carried.has(gridDragTypes[kind])) ?? null;
}

/** Conversations, mails, WhatsApp chats and sections open as panes. */
export function isPaneKind(kind: GridDragKind | null): boolean {
  return kind === 'chat' || kind === 'mail' || kind === 'wa' || kind === 'section';
}

/** Mails, WhatsApp messages and tasks can be brought into a conversation. */
export function isShareKind(kind: GridDragKind | null): boolean {
  return kind === 'mail' || kind === 'wamsg' || kind === 'task';
}

const maxFieldLength = 2048;

/** An identifying field: a string of 1 to 2048 characters. */
function field(value: unknown): value is string {
  return typeof value === 'string' && value.length >= 1 && value.length <= maxFieldLength;
}

/** Copies the shown-only fields (subject, name, text) that are strings; anything else is dropped. */
function withText<T extends GridDragItem>(item: T, fields: Record<string, unknown>): T {
  const out: Record<string, unknown> = { ...item };
  for (const [name, value] of Object.entries(fields)) if (typeof value === 'string') out[name] = value;
  return out as T;
}

function parseObject(text: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(text);
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

/** Reads a grid drag back; null when the data is missing, malformed or names nothing valid. */
export function readGridDragData(transfer: DataTransfer | null, kind: GridDragKind): GridDragItem | null {
  const text = transfer?.getData(gridDragTypes[kind]) ?? '';
  if (!text) return null;
  if (kind === 'chat') return { kind, id: text };
  const data = parseObject(text);
  if (!data) return null;
  switch (kind) {
    case 'section': {
      const section = sectionPaneKinds.find((s) => s === data.section);
      return section ? { kind, section } : null;
    }
    case 'mail': {
      const provider = data.provider;
      if ((provider !== 'google' && provider !== 'microsoft') || !field(data.id)) return null;
      return withText({ kind, provider, id: data.id }, { subject: data.subject, from: data.from });
    }
    case 'wa': {
      if (!field(data.accountId) || !field(data.jid)) return null;
      const item: GridDragItem = withText({ kind, accountId: data.accountId, jid: data.jid }, { name: data.name });
      return typeof data.isGroup === 'boolean' ? { ...item, isGroup: data.isGroup } : item;
    }
    case 'wamsg': {
      if (!field(data.accountId) || !field(data.jid) || !field(data.messageId)) return null;
      return withText({ kind, accountId: data.accountId, jid: data.jid, messageId: data.messageId }, { chatName: data.chatName, text: data.text });
    }
    case 'task': {
      if (!field(data.id)) return null;
      return withText({ kind, id: data.id }, { title: data.title });
    }
  }
}
