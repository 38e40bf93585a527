// The names the grid shows for panes: in the dock, the size lists and the arrange list.
import type { Bootstrap } from '../../core/entities';
import { translate } from '../i18n';
import { conversationTitle } from '../kit';
import type { PaneMeta } from './paneGridStore';
import { parsePaneKey } from './paneKeys';

const sectionTitleKeys: Record<string, string> = {
  tasks: 'nav.issues',
  inbox: 'nav.mail',
  agenda: 'nav.agenda',
  trazo: 'nav.trazo',
  calls: 'nav.calls',
};

export function sectionTitle(kind: string): string {
  if (kind === 'wachats' || kind === 'wa') return 'WhatsApp';
  if (kind === 'mail') return translate('nav.mail');
  const key = sectionTitleKeys[kind];
  return key ? translate(key) : kind;
}

function conversationLabel(id: string, data: Bootstrap | null): string {
  const conversation = data?.conversations.find((c) => c.id === id);
  return conversation && data ? conversationTitle(data, conversation) : id.slice(0, 8);
}

export function paneName(key: string, data: Bootstrap | null, meta: Readonly<Record<string, PaneMeta>>): string {
  const parsed = parsePaneKey(key);
  if (parsed.kind === 'chat') return conversationLabel(parsed.id, data);
  return meta[key]?.title || sectionTitle(parsed.kind);
}

/** The label of the arrange list: a conversation's title, any other pane its section title. */
export function paneOrderLabel(key: string, data: Bootstrap | null): string {
  const parsed = parsePaneKey(key);
  return parsed.kind === 'chat' ? conversationLabel(parsed.id, data) : sectionTitle(parsed.kind);
}
