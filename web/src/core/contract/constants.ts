// What the client and the service agree on beyond the request shapes.

/** Sent as `x-brondix-contract` with every request and as `Device.contract`. */
export const contractVersion = '2026-09-29.2';

export const socketEvents = {
  conversationEvent: 'conv.event',
  accountEvent: 'account.event',
  send: 'message.send',
  typing: 'typing',
} as const;

/** Files above this go to the large-file endpoints; the share page refuses larger files. */
export const largeFileThreshold = 26_214_400;
/** The largest upload; a larger file fails at once with 413 "too_large". */
export const maxFileBytes = 157_286_400;

/** The emoji picker's quick row; a message's hover bar shows the first three. */
export const quickReactions = ['\u{1F44D}', '\u2764\uFE0F', '\u{1F602}', '\u{1F440}', '\u2705', '\u{1F64F}'] as const;

/** The page's storage keys of unsent composer texts begin with this, followed by the conversation id. */
export const draftKeyPrefix = 'brondix:draft:';

/** Reactions that act when the organization turned reaction actions on. */
export const reactionActionEmoji = { look: '\u{1F440}', done: '\u2705' } as const;

export const topicColors = ['blue', 'green', 'orange', 'violet', 'magenta', 'aqua', 'red', 'yellow'] as const;
export type TopicColor = (typeof topicColors)[number];

export const messageSounds = [
  'pop', 'gota', 'campana', 'marimba', 'burbuja', 'cristal', 'acorde',
  'silbido', 'tambor', 'brisa', 'energy', 'spark', 'portal', 'victory',
] as const;
export type MessageSound = (typeof messageSounds)[number];

export const ringtones = ['clasico', 'suave', 'marimba'] as const;
export type Ringtone = (typeof ringtones)[number];

export const reviewStates = ['pending', 'approved', 'changes', 'human', 'deploy'] as const;
export type ReviewState = (typeof reviewStates)[number];

/** An attendee's outside user id carries "#" and a suffix after the user id. */
export function stripHashSuffix(text: string): string {
  const hash = text.indexOf('#');
  return hash < 0 ? text : text.slice(0, hash);
}
