// Who an event concerns: answers and their marks, my own invitation, and who may manage it.
import type { Bootstrap, CalendarEvent } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { firstName, personById } from '../../frame/kit';

export type Rsvp = 'yes' | 'no' | 'maybe' | 'pending';
export const ANSWERS = ['yes', 'maybe', 'no'] as const;

const MARKS: Record<Rsvp, string> = { yes: '✓', no: '✕', maybe: '?', pending: '·' };

export function rsvpOf(value: string | null | undefined): Rsvp {
  return value === 'yes' || value === 'no' || value === 'maybe' ? value : 'pending';
}

export const rsvpMark = (value: string | null | undefined) => MARKS[rsvpOf(value)];
export const rsvpText = (value: string | null | undefined) => translate(`cal.rsvp.${rsvpOf(value)}`);

/** My invitation, when I am invited. */
export function myInvite(data: Bootstrap, event: CalendarEvent): { rsvp: Rsvp } | null {
  const invite = (event.invitees ?? []).find((i) => i.userId === data.me.id);
  return invite ? { rsvp: rsvpOf(invite.rsvp) } : null;
}

export function canManageEvent(data: Bootstrap, event: CalendarEvent): boolean {
  if (event.organizerId === data.me.id) return true;
  return Boolean(data.conversations.find((c) => c.id === event.conversationId)?.canManage);
}

export function canPostIn(data: Bootstrap, conversationId: string): boolean {
  return Boolean(data.conversations.find((c) => c.id === conversationId)?.canPost);
}

export function firstNameOf(data: Bootstrap, userId: string | null | undefined): string {
  return firstName(personById(data, userId)?.name ?? translate('common.participant'));
}

export const isPast = (event: CalendarEvent, now = Date.now()) => new Date(event.endsAt).getTime() < now;
