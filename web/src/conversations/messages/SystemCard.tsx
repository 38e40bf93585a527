// The cards of system messages, which other features draw: fetched with the first card a conversation
// shows, so opening a chat of plain messages does not wait for them.
import { AssistantActionsCard, parseActionsPayload } from '../../assistant';
import { EventCard } from '../../calls';
import { useClientStore } from '../../core/store/clientStore';
import { CommentsLine, SharedMailMessage, SharedWaMessage, WhatsAppIcon, openSharedMail } from '../../mail';
import { TaskCard } from '../../tasks';
import { cardActions } from './cardActions';
import { IssueNoticeCard, noticeFields } from './IssueNoticeCard';
import type { SystemCardDisplay, SystemMessageProps } from './SystemMessage';
import { SlotLine, SystemRow as Row } from './SystemRow';

const isText = (value: unknown): value is string => typeof value === 'string' && value !== '';
const numberOf = (value: unknown) => (typeof value === 'number' ? value : Number(value) || 0);
const textOf = (value: unknown) => (typeof value === 'string' ? value : '');

export function SystemCard({ m, shown, highlight, onIssue, canPost, live, onReply }: SystemMessageProps & { shown: SystemCardDisplay }) {
  const meId = useClientStore((s) => s.data?.me.id);
  const direct = useClientStore((s) => s.data?.conversations.find((c) => c.id === m.conversationId)?.kind === 'direct');
  const body = m.body ?? '';
  if (shown.kind === 'actions') {
    const payload = parseActionsPayload(body);
    return payload ? (
      <Row m={m} highlight={highlight} className="msg-card-row">
        <AssistantActionsCard messageId={m.id} conversationId={m.conversationId} p={payload} />
      </Row>
    ) : null;
  }
  if (shown.slot === 'EventCard') {
    return (
      <Row m={m} highlight={highlight} className="msg-card-row" slot={shown.slot}>
        <EventCard eventId={String(shown.fields.eventId)} creatorId={m.authorId} />
      </Row>
    );
  }
  if (shown.slot === 'TaskCard') {
    return (
      <Row m={m} highlight={highlight} className="msg-card-row" slot={shown.slot}>
        <TaskCard issueId={String(shown.fields.issueId)} creatorId={m.authorId} canPost={canPost} onOpen={onIssue} />
      </Row>
    );
  }
  const notice = shown.slot === 'IssueNoticeCard' ? noticeFields(shown.fields) : null;
  if (notice) {
    return (
      <Row m={m} highlight={highlight} className="msg-card-row" slot="IssueNoticeCard" notice={notice.k}>
        <IssueNoticeCard m={m} p={notice} canPost={canPost} live={live} onIssue={onIssue} />
      </Row>
    );
  }
  if (shown.slot === 'SharedWaMessage') {
    const f = shown.fields;
    return <SharedWaMessage m={m} p={f} highlight={highlight} onIssue={onIssue} actions={isText(f.emailId) ? cardActions(m, { emailId: f.emailId, canPost, meId, direct, onReply }) : undefined} />;
  }
  if (shown.slot === 'SharedMailMessage') {
    const p = { emailId: String(shown.fields.emailId), comment: textOf(shown.fields.comment) || null };
    return <SharedMailMessage m={m} p={p} highlight={highlight} onIssue={onIssue} actions={cardActions(m, { emailId: p.emailId, canPost, meId, direct, onReply })} />;
  }
  if (shown.slot === 'CommentsLine') {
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
  return <SlotLine m={m} shown={shown} highlight={highlight} canPost={canPost} live={live} />;
}
