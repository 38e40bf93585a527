// How conversations are named, described and previewed in every list.
import type { Bootstrap, Conversation } from '../../core/entities';
import { attachmentSummaryText, systemMessageText, translate } from '../i18n';
import { directPeerId, isSideChat, isSelfChat, myOrgIds, orgById, personById, workspaceCounterpartOrg, workspaceOf } from './lookups';
import { foldForPrefix, foldText } from './text';

/** A person's first name as screens write it: the first word of the name, empty for no name. */
export const firstName = (name: string | null | undefined): string => (name ?? '').trim().split(/\s+/)[0] ?? '';
const SIDE_PREFIX = 'Consulta · ';

function otherMembers(data: Bootstrap, c: Conversation): string[] {
  return (c.memberIds ?? []).filter((id) => id !== data.me.id);
}

export function conversationTitle(data: Bootstrap, c: Conversation): string {
  if (c.kind === 'direct') {
    if (isSelfChat(data, c)) return translate('self.title');
    return personById(data, directPeerId(data, c))?.name ?? translate('chat.aDirect');
  }
  if (c.kind === 'multi' && !c.name) {
    const names = otherMembers(data, c)
      .map((id) => personById(data, id))
      .filter((p) => p !== null)
      .map((p) => firstName(p.name));
    if (names.length > 3) return `${names.slice(0, 3).join(', ')} ${translate('chat.andMore', { n: names.length - 3 })}`;
    if (names.length > 0) return names.join(', ');
    return translate('chat.groupChat');
  }
  if (c.kind === 'internal' && c.name === 'Equipo interno') return translate('conv.defaultInternal');
  if (isSideChat(c) && c.name?.startsWith(SIDE_PREFIX)) {
    return translate('side.defaultName', { excerpt: c.name.slice(SIDE_PREFIX.length) });
  }
  return c.name || translate('chat.aConversation');
}

function distinct(values: Iterable<string | null | undefined>): string[] {
  const out: string[] = [];
  for (const v of values) if (v && !out.includes(v)) out.push(v);
  return out;
}

function orgNameOf(data: Bootstrap, personId: string): string | null {
  const person = personById(data, personId);
  return person ? orgById(data, person.orgId)?.name ?? null : null;
}

export function counterpartOrgLabel(data: Bootstrap, c: Conversation): string | null {
  if (c.kind === 'direct') {
    const peer = directPeerId(data, c);
    return peer ? orgNameOf(data, peer) : null;
  }
  if (isSideChat(c)) return null;
  if (c.kind === 'multi') {
    const names = distinct([...otherMembers(data, c).map((id) => orgNameOf(data, id)), orgNameOf(data, data.me.id)]);
    if (names.length === 0) return null;
    if (names.length > 2) return `${names.slice(0, 2).join(' · ')} +${names.length - 2}`;
    return names.join(' · ');
  }
  const ws = workspaceOf(data, c);
  if (!ws) return null;
  if (ws.myRole === 'guest') return orgById(data, ws.owningOrgId)?.name ?? null;
  const mine = myOrgIds(data);
  const other = (ws.organizationIds ?? []).find((id) => !mine.has(id));
  if (other) return orgById(data, other)?.name ?? null;
  return ws.counterpartName || orgById(data, ws.owningOrgId)?.name || null;
}

export function conversationCounterpart(data: Bootstrap, c: Conversation, title: string): string | null {
  const label = counterpartOrgLabel(data, c)?.trim();
  if (!label) return null;
  return foldForPrefix(title).startsWith(foldForPrefix(label)) ? null : label;
}

export function conversationSubtitle(data: Bootstrap, c: Conversation): string {
  const parts: (string | null | undefined)[] = [];
  if (c.kind === 'direct') {
    const person = personById(data, directPeerId(data, c));
    if (!person) return '';
    const org = orgById(data, person.orgId)?.name ?? (person.guest ? translate('common.guest') : null);
    parts.push(person.title, org);
  } else if (c.kind === 'multi') {
    parts.push(isSideChat(c) ? `💬 ${translate('side.kind')}` : translate('chat.groupChat'));
    const orgs = distinct((c.memberIds ?? []).map((id) => orgNameOf(data, id)));
    parts.push(orgs.slice(0, 3).join(', '));
  } else {
    const counterpart = conversationCounterpart(data, c, conversationTitle(data, c));
    parts.push(counterpart);
    const ws = workspaceOf(data, c);
    if (ws && !ws.isOrgHome) {
      const label = foldText(counterpartOrgLabel(data, c) ?? '').trim();
      if (!label || !foldText(ws.name).trim().includes(label)) parts.push(ws.name);
    }
    if (c.kind === 'internal') parts.push(translate('kind.internalShort'));
    else if (c.level === 'directivo') parts.push(translate('kind.directivo'));
  }
  return parts.filter((p) => p).join(' · ');
}

export function titleWithPlace(data: Bootstrap, c: Conversation, title: string): string {
  const ws = workspaceOf(data, c);
  if (!ws) return title;
  const place = workspaceCounterpartOrg(data, ws.id)?.name || ws.counterpartName || ws.name;
  return `${title} · ${place}`;
}

/** A preview shows one line: a long body gives it its first characters, not the whole text to lay out. */
const PREVIEW_CHARS = 300;

export function conversationPreview(data: Bootstrap, c: Conversation): string | null {
  const human = c.lastHumanPreview;
  if (human) {
    let author = '';
    if (human.authorId === data.me.id) author = translate('common.youShort');
    else if (c.kind !== 'direct') author = firstName(personById(data, human.authorId)?.name ?? '');
    const counts = human.attachments;
    let text: string;
    if (human.viewOnce) {
      text = translate((counts?.voices ?? 0) > 0 ? 'once.voice' : (counts?.images ?? 0) > 0 ? 'once.photo' : 'once.message');
    } else {
      const body = human.body.slice(0, PREVIEW_CHARS).replace(/\s+/g, ' ').trim();
      const summary = counts && counts.count > 0 ? attachmentSummaryText(counts) : '';
      text = [summary, body].filter((p) => p).join(' · ');
    }
    if (!text) return null;
    return author ? `${author}: ${text}` : text;
  }
  const last = c.lastMessagePreview;
  if (last === '①') return translate('once.message');
  return last ? systemMessageText(last) : null;
}

export function initials(name: string): string {
  const words = name
    .trim()
    .split(/\s+/)
    .map((w) => w.replace(/^[^\p{L}\p{N}]+/u, ''))
    .filter((w) => w);
  if (words.length === 0) return '?';
  const first = [...words[0]][0] ?? '';
  const last = words.length > 1 ? [...words[words.length - 1]][0] ?? '' : '';
  return (first + last).toUpperCase() || '?';
}
