// Rules of the call screens that need no page: where the dock may sit, who a participant is called,
// what the panel says while nobody else is in, which invitees went unanswered, and which of my
// other devices holds a call.
import type { Call, CallDevice, Person } from '../core/entities';
import { firstName } from '../frame/kit';

export interface Point {
  x: number;
  y: number;
}

export interface Size {
  width: number;
  height: number;
}

export const DOCK_MARGIN = 8;
export const DOCK_CORNER = 18;
/** A dock not measured yet counts as this big. */
export const DOCK_DEFAULT_SIZE: Size = { width: 380, height: 200 };
/** At this window width or less the dock stays in its corner. */
export const DOCK_FREE_MIN_WIDTH = 860;
export const DRAG_THRESHOLD_PX = 4;
export const INVITE_RING_MS = 45_000;

/** A saved position, or null unless it is an object with two finite numbers. */
export function readDockPos(raw: string | null): Point | null {
  if (!raw) return null;
  try {
    const value = JSON.parse(raw) as { x?: unknown; y?: unknown } | null;
    if (value && typeof value.x === 'number' && typeof value.y === 'number' && Number.isFinite(value.x) && Number.isFinite(value.y)) {
      return { x: value.x, y: value.y };
    }
  } catch {
    // An unreadable position is as good as none.
  }
  return null;
}

const within = (value: number, max: number) => Math.min(Math.max(value, DOCK_MARGIN), Math.max(DOCK_MARGIN, max));

/** Keeps the whole dock inside the window, 8 px in; a window too small keeps it at 8 px. */
export function clampDockPos(pos: Point, win: Size, dock: Size | null): Point {
  const size = dock && dock.width > 0 && dock.height > 0 ? dock : DOCK_DEFAULT_SIZE;
  return {
    x: within(pos.x, win.width - size.width - DOCK_MARGIN),
    y: within(pos.y, win.height - size.height - DOCK_MARGIN),
  };
}

export const dockPosApplies = (fullScreen: boolean, windowWidth: number): boolean => !fullScreen && windowWidth > DOCK_FREE_MIN_WIDTH;

/** A press becomes a drag only once the pointer went this far. */
export const movedEnough = (dx: number, dy: number): boolean => Math.hypot(dx, dy) >= DRAG_THRESHOLD_PX;

/** Active users, then each guest as "guest:" and its id. */
export function callParticipantIds(call: Call): string[] {
  return [...(call.activeUserIds ?? []), ...(call.guests ?? []).map((g) => `guest:${g.id}`)];
}


/** A participant's short name: "you" for me, a guest's own name, else the first word of a known name. */
export function participantName(call: Call, id: string, meId: string, people: (id: string) => Person | null, you: string): string {
  if (id === meId) return you;
  if (id.startsWith('guest:')) return call.guests?.find((g) => `guest:${g.id}` === id)?.name ?? '';
  return firstName(people(id)?.name) || firstName(call.names?.[id]);
}

export type WaitingKey = 'call.ringingOut' | 'call.calling' | 'call.waiting';

export function callWaitingKey(call: Call, meId: string): WaitingKey {
  if ((call.ringingUserIds ?? []).some((id) => id !== meId)) return 'call.ringingOut';
  if (call.startedBy === meId && !call.roomId) return 'call.calling';
  return 'call.waiting';
}

export interface InviteeState {
  userId: string;
  /** Rung 45 s ago or more without an answer. */
  noAnswer: boolean;
}

/** Invitees that have not joined and are not in the call, each ringing or unanswered at `now`. */
export function pendingInvitees(call: Call, now: number): InviteeState[] {
  const active = new Set(call.activeUserIds ?? []);
  return (call.invited ?? [])
    .filter((entry) => !entry.joined && !active.has(entry.userId))
    .map((entry) => ({ userId: entry.userId, noAnswer: now - Date.parse(entry.at) >= INVITE_RING_MS }));
}

export type DeviceLabel = { key: string } | { text: string };

const PLATFORM_KEYS: Record<string, string> = {
  ios: 'call.dev.ios',
  android: 'call.dev.android',
  macos: 'call.dev.macos',
  windows: 'call.dev.windows',
  web: 'call.dev.web',
};

/** How a device is named: by its platform, else by its label without the product's prefix. */
export function deviceLabel(device: CallDevice): DeviceLabel {
  const key = PLATFORM_KEYS[device.platform];
  if (key) return { key };
  const text = (device.label ?? '').replace(/^tolmur\s+/i, '').trim();
  return text ? { text } : { key: 'call.dev.other' };
}

export interface OtherDeviceCall {
  call: Call;
  device: CallDevice;
}

/** A live call of mine held by a device other than this one. */
export function otherDeviceCall(calls: Readonly<Record<string, Call | null>>, deviceKey: string): OtherDeviceCall | null {
  for (const call of Object.values(calls)) {
    if (!call || call.endedAt) continue;
    const device = (call.myDevices ?? []).find((d) => d.deviceKey !== deviceKey);
    if (device) return { call, device };
  }
  return null;
}

export const MAX_ADD_CANDIDATES = 80;

/** People who may be rung into the call: humans not in it, not rung yet, not me, matching the query. */
export function addCandidates(people: readonly Person[], call: Call, meId: string, query: string, locale: string): Person[] {
  const taken = new Set([...(call.activeUserIds ?? []), ...(call.invited ?? []).map((entry) => entry.userId), meId]);
  const needle = query.trim().toLocaleLowerCase(locale);
  const found: Person[] = [];
  for (const person of people) {
    if (person.kind === 'agent' || taken.has(person.id)) continue;
    if (needle && !person.name.toLocaleLowerCase(locale).includes(needle)) continue;
    found.push(person);
    if (found.length === MAX_ADD_CANDIDATES) break;
  }
  return found;
}

/** Seconds since the call started, never negative. */
export function elapsedSeconds(startedAt: string | undefined, now: number): number {
  const start = startedAt ? Date.parse(startedAt) : NaN;
  return Number.isFinite(start) ? Math.max(0, Math.floor((now - start) / 1000)) : 0;
}

export type BadgeKey = 'call.personNoCamera' | 'call.personMuted';

/** The badges of a participant: camera off, then muted. */
export function tileBadges(camera: boolean, muted: boolean): { icon: string; key: BadgeKey }[] {
  const badges: { icon: string; key: BadgeKey }[] = [];
  if (!camera) badges.push({ icon: '📷̸', key: 'call.personNoCamera' });
  if (muted) badges.push({ icon: '🔇', key: 'call.personMuted' });
  return badges;
}
