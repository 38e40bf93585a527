// The names of grid panes: every pane is one string key, parsed into its kind on demand.

export const sectionPaneKinds = ['tasks', 'inbox', 'wachats', 'agenda', 'trazo', 'calls'] as const;
export type SectionPaneKind = (typeof sectionPaneKinds)[number];
export type MailProvider = 'google' | 'microsoft';

export type PaneKey =
  | { kind: SectionPaneKind }
  | { kind: 'mail'; provider: MailProvider; id: string }
  | { kind: 'wa'; accountId: string; jid: string }
  | { kind: 'chat'; id: string };

/** Main panes a grid holds at once; the tasks pane comes on top of them. */
export const maxGridPanes = 8;
export const tasksPaneKey = 'tasks:';

export function sectionPaneKey(kind: SectionPaneKind): string {
  return `${kind}:`;
}

export function mailPaneKey(provider: MailProvider, id: string): string {
  return `mail:${provider}:${id}`;
}

export function waPaneKey(accountId: string, jid: string): string {
  return `wa:${accountId}:${jid}`;
}

/** Splits "<head>:<rest>" where the head is not empty and the rest is not empty; else null. */
function splitPair(text: string): [string, string] | null {
  const colon = text.indexOf(':');
  if (colon <= 0 || colon === text.length - 1) return null;
  return [text.slice(0, colon), text.slice(colon + 1)];
}

export function parsePaneKey(key: string): PaneKey {
  const section = sectionPaneKinds.find((kind) => key === `${kind}:`);
  if (section) return { kind: section };
  if (key.startsWith('mail:')) {
    const pair = splitPair(key.slice(5));
    if (pair && (pair[0] === 'google' || pair[0] === 'microsoft')) return { kind: 'mail', provider: pair[0], id: pair[1] };
  }
  if (key.startsWith('wa:')) {
    const pair = splitPair(key.slice(3));
    if (pair) return { kind: 'wa', accountId: pair[0], jid: pair[1] };
  }
  return { kind: 'chat', id: key };
}

export function isChatPaneKey(key: string): boolean {
  return parsePaneKey(key).kind === 'chat';
}

export function splitTasksPane(keys: readonly string[]): { main: string[]; tasks: boolean } {
  return { main: keys.filter((key) => key !== tasksPaneKey), tasks: keys.includes(tasksPaneKey) };
}

export function paneSlots(keys: readonly string[], n: number): (string | null)[] {
  const { main } = splitTasksPane(keys);
  return Array.from({ length: n }, (_, i) => main[i] ?? null);
}

/** The layout order's keys that are in the list, then the list's other keys in their own order. */
export function displayOrder(order: readonly string[], keys: readonly string[]): string[] {
  const out = order.filter((key, i) => keys.includes(key) && order.indexOf(key) === i);
  for (const key of keys) if (!out.includes(key)) out.push(key);
  return out;
}

export function unique(keys: readonly string[]): string[] {
  return [...new Set(keys)];
}
