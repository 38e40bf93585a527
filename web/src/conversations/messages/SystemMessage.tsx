// System messages of the conversation view: each body goes to the card that shows its kind, or to a
// line of text. The cards, drawn by other features, come in a chunk of their own; until it is there a
// card's row carries the kind's line in its place.
import { parseActionsPayload } from '../../assistant';
import { openEventDetail, loadCallSummaryDialog } from '../../calls';
import type { Message } from '../../core/entities';
import { systemMessageText, translate } from '../../frame/i18n';
import { useModuleWhen } from '../../frame/screens/useModuleWhen';
import { openSharedMail } from '../../mail';
import { jsonFields, noticeCardPayload } from '../../frame/text/messageText';
import { SlotLine, SystemRow } from './SystemRow';

export type SystemSlot = 'SharedMailMessage' | 'SharedWaMessage' | 'CommentsLine' | 'IssueNoticeCard' | 'EventCard' | 'TaskCard';

/** What a system body shows: the assistant's proposals, a card slot, nothing, or a line with its openers. */
export type SystemDisplay =
  | { kind: 'actions' }
  | { kind: 'slot'; slot: SystemSlot; fields: Record<string, unknown> }
  | { kind: 'nothing' }
  | { kind: 'line'; issueId?: string; eventId?: string; callId?: string; emailId?: string };

/** The displays that a card draws. */
export type SystemCardDisplay = Extract<SystemDisplay, { kind: 'actions' } | { kind: 'slot' }>;

const isText = (value: unknown): value is string => typeof value === 'string' && value !== '';
const MAIL_OR_WA = /^\{"k":"(?:mail|wa)\./;

/** The first rule that a body meets, in the order the conversation view applies them. */
export function systemDisplay(body: string): SystemDisplay {
  if (body.startsWith('{"k":"qx.actions"')) return parseActionsPayload(body) ? { kind: 'actions' } : { kind: 'nothing' };
  const fields = jsonFields(body);
  if (MAIL_OR_WA.test(body) && fields) {
    const k = fields.k;
    if (k === 'mail.shared' && isText(fields.emailId)) return { kind: 'slot', slot: 'SharedMailMessage', fields };
    if (k === 'wa.shared' && isText(fields.text)) return { kind: 'slot', slot: 'SharedWaMessage', fields };
    if (k === 'mail.comments' && isText(fields.emailId)) return { kind: 'slot', slot: 'CommentsLine', fields };
    if ((k === 'mail.replied' || k === 'mail.reply_failed') && isText(fields.emailId)) return { kind: 'line', emailId: fields.emailId };
  }
  const notice = noticeCardPayload(body);
  if (notice) return { kind: 'slot', slot: 'IssueNoticeCard', fields: notice };
  if (fields) {
    if (fields.k === 'event.created' && isText(fields.eventId)) return { kind: 'slot', slot: 'EventCard', fields };
    if (fields.k === 'issue.created' && isText(fields.issueId) && fields.parentIssueId == null) return { kind: 'slot', slot: 'TaskCard', fields };
    if (fields.k === 'derived.from') return { kind: 'nothing' };
  }
  if (!fields) return { kind: 'line' };
  return {
    kind: 'line',
    ...(isText(fields.issueId) ? { issueId: fields.issueId } : {}),
    ...(isText(fields.eventId) ? { eventId: fields.eventId } : {}),
    ...(fields.k === 'call.transcript' && isText(fields.callId) ? { callId: fields.callId } : {}),
  };
}

export interface SystemMessageProps {
  m: Message;
  highlight: boolean;
  onIssue: (issueId: string) => void;
  /** Whether the user can post here, for the cards that answer. */
  canPost: boolean;
  /** Arrived while the user was looking. */
  live: boolean;
  /** Makes the message the composer's reply target. */
  onReply?: (m: Message) => void;
}

const loadSystemCard = () => import('./SystemCard');

export function SystemMessage(props: SystemMessageProps) {
  const { m, highlight, onIssue } = props;
  const body = m.body ?? '';
  const shown = systemDisplay(body);
  const cards = useModuleWhen(loadSystemCard, shown.kind === 'slot' || shown.kind === 'actions');
  if (shown.kind === 'nothing') return null;
  if (shown.kind === 'slot' || shown.kind === 'actions') {
    return cards ? <cards.SystemCard {...props} shown={shown} /> : <SlotLine m={m} shown={shown} highlight={highlight} canPost={props.canPost} live={props.live} />;
  }
  const { issueId, eventId, callId, emailId } = shown;
  const openers: { key: string; label: string; open: () => void }[] = [];
  if (issueId) openers.push({ key: 'issue', label: translate('lin.open'), open: () => onIssue(issueId) });
  if (eventId) openers.push({ key: 'event', label: translate('lin.open'), open: () => openEventDetail(eventId) });
  if (emailId) openers.push({ key: 'mail', label: translate('lin.open'), open: () => openSharedMail(emailId) });
  if (callId) {
    // The summary dialog loads with its first use, not with every conversation.
    openers.push({ key: 'call', label: translate('call.transcriptOpen'), open: () => void loadCallSummaryDialog().then((dialog) => dialog.openCallSummary(callId)) });
  }
  return (
    <SystemRow m={m} highlight={highlight} className="msg-system">
      <span className="msg-system-text">{systemMessageText(body)}</span>
      {openers.map((opener) => (
        <span key={opener.key}>
          {' · '}
          <button type="button" className="link-btn" onClick={opener.open}>
            {opener.label}
          </button>
        </span>
      ))}
    </SystemRow>
  );
}
