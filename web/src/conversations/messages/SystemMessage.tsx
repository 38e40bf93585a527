// System messages of the conversation view: each body goes to the card that shows its kind, or to a
// line of text. Cards that belong to other screens and are not built yet (shared WhatsApp) have a
// slot row here that carries the kind's line until their card takes its place.
import type { ReactNode } from 'react';
import { AssistantActionsCard, parseActionsPayload } from '../../assistant';
import { EventCard, openEventDetail, loadCallSummaryDialog } from '../../calls';
import type { Message } from '../../core/entities';
import { systemMessageText, translate } from '../../frame/i18n';
import { IssueNoticeCard, noticeFields } from './IssueNoticeCard';
import { TaskCard } from '../../tasks';
import { CommentsLine, SharedMailMessage, SharedWaMessage, WhatsAppIcon, openSharedMail } from '../../mail';
import { useClientStore } from '../../core/store/clientStore';
import { cardActions } from './cardActions';
import { jsonFields, noticeCardPayload } from '../../frame/text/messageText';

export type SystemSlot = 'SharedMailMessage' | 'SharedWaMessage' | 'CommentsLine' | 'IssueNoticeCard' | 'EventCard' | 'TaskCard';

/** What a system body shows: the assistant's proposals, a card slot, nothing, or a line with its openers. */
export type SystemDisplay =
  | { kind: 'actions' }
  | { kind: 'slot'; slot: SystemSlot; fields: Record<string, unknown> }
  | { kind: 'nothing' }
  | { kind: 'line'; issueId?: string; eventId?: string; callId?: string; emailId?: string };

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

function Row({ m, highlight, className, slot, notice, children }: { m: Message; highlight: boolean; className: string; slot?: string; notice?: string; children: ReactNode }) {
  return (
    <div id={`msg-${m.conversationId}-${m.seq}`} data-mid={m.id} data-seq={m.seq} data-slot={slot} data-notice={notice} className={`msg ${className}${highlight ? ' is-highlight' : ''}`}>
      {children}
    </div>
  );
}

const numberOf = (value: unknown) => (typeof value === 'number' ? value : Number(value) || 0);
const textOf = (value: unknown) => (typeof value === 'string' ? value : '');

export function SystemMessage({ m, highlight, onIssue, canPost, live, onReply }: SystemMessageProps) {
  const meId = useClientStore((s) => s.data?.me.id);
  const direct = useClientStore((s) => s.data?.conversations.find((c) => c.id === m.conversationId)?.kind === 'direct');
  const body = m.body ?? '';
  const shown = systemDisplay(body);
  if (shown.kind === 'nothing') return null;
  if (shown.kind === 'actions') {
    const payload = parseActionsPayload(body);
    return payload ? (
      <Row m={m} highlight={highlight} className="msg-card-row">
        <AssistantActionsCard messageId={m.id} conversationId={m.conversationId} p={payload} />
      </Row>
    ) : null;
  }
  if (shown.kind === 'slot' && shown.slot === 'EventCard') {
    return (
      <Row m={m} highlight={highlight} className="msg-card-row" slot={shown.slot}>
        <EventCard eventId={String(shown.fields.eventId)} creatorId={m.authorId} />
      </Row>
    );
  }
  if (shown.kind === 'slot' && shown.slot === 'TaskCard') {
    return (
      <Row m={m} highlight={highlight} className="msg-card-row" slot={shown.slot}>
        <TaskCard issueId={String(shown.fields.issueId)} creatorId={m.authorId} canPost={canPost} onOpen={onIssue} />
      </Row>
    );
  }
  const notice = shown.kind === 'slot' && shown.slot === 'IssueNoticeCard' ? noticeFields(shown.fields) : null;
  if (notice) {
    return (
      <Row m={m} highlight={highlight} className="msg-card-row" slot="IssueNoticeCard" notice={notice.k}>
        <IssueNoticeCard m={m} p={notice} canPost={canPost} live={live} onIssue={onIssue} />
      </Row>
    );
  }
  if (shown.kind === 'slot' && shown.slot === 'SharedWaMessage') {
    const f = shown.fields;
    return <SharedWaMessage m={m} p={f} highlight={highlight} onIssue={onIssue} actions={isText(f.emailId) ? cardActions(m, { emailId: f.emailId, canPost, meId, direct, onReply }) : undefined} />;
  }
  if (shown.kind === 'slot' && shown.slot === 'SharedMailMessage') {
    const p = { emailId: String(shown.fields.emailId), comment: textOf(shown.fields.comment) || null };
    return <SharedMailMessage m={m} p={p} highlight={highlight} onIssue={onIssue} actions={cardActions(m, { emailId: p.emailId, canPost, meId, direct, onReply })} />;
  }
  if (shown.kind === 'slot' && shown.slot === 'CommentsLine') {
    const f = shown.fields;
    const emailId = String(f.emailId);
    return (
      <Row m={m} highlight={highlight} className="msg-card-row" slot={shown.slot}>
        <CommentsLine
          count={numberOf(f.count)}
          title={textOf(f.title)}
          lastByName={textOf(f.lastByName)}
          lastExcerpt={textOf(f.lastExcerpt)}
          icon={f.provider === 'whatsapp' ? <WhatsAppIcon size={14} /> : '✉'}
          onOpen={() => openSharedMail(emailId, 'comments')}
        />
      </Row>
    );
  }
  if (shown.kind === 'slot') {
    return (
      <Row m={m} highlight={highlight} className={`msg-card-row${live ? ' is-live' : ''}${canPost ? '' : ' is-readonly'}`} slot={shown.slot}>
        <span className="msg-system-text">{systemMessageText(body)}</span>
      </Row>
    );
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
    <Row m={m} highlight={highlight} className="msg-system">
      <span className="msg-system-text">{systemMessageText(body)}</span>
      {openers.map((opener) => (
        <span key={opener.key}>
          {' · '}
          <button type="button" className="link-btn" onClick={opener.open}>
            {opener.label}
          </button>
        </span>
      ))}
    </Row>
  );
}
