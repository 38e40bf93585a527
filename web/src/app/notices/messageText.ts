// The words a notice shows for a message.
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { workspacePlacement } from '../../groups/workspacePlacement';
import { translate } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';

const isVoice = (a: { kind?: string }) => a.kind === 'voice';

export function messageNoticeText(message: Message): string {
  if (message.viewOnce) {
    const attachments = message.attachments ?? [];
    if (attachments.some(isVoice)) return translate('once.voice');
    return translate(attachments.length > 0 ? 'once.photo' : 'once.message');
  }
  return cutCodeUnits(message.body, 160);
}

/** "<place> - <title>" for a workspace conversation that is not a direct chat; else null. */
export function notificationPlace(data: Bootstrap, c: Conversation): string | null {
  if (!c.workspaceId || c.kind === 'direct') return null;
  const ws = (data.workspaces ?? []).find((w) => w.id === c.workspaceId);
  if (!ws) return null;
  return `${workspacePlacement(data, ws).name} - ${conversationTitle(data, c)}`;
}

export function reactionExcerpt(message: Message): string {
  const excerpt = cutCodeUnits(message.body.replace(/\s+/g, ' ').trim(), 60);
  if (excerpt) return excerpt;
  const first = message.attachments?.[0];
  if (!first) return translate('react.yourMessage');
  if (isVoice(first)) return '🎤 ' + translate('once.voice');
  if (first.contentType?.startsWith('image/')) return '📷 ' + first.name;
  return '📎 ' + first.name;
}
