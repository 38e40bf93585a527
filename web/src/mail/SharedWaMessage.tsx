// A WhatsApp message brought into a chat: the shared card when the service keeps it as a shared item,
// else a card from what the chat message itself carries.
import type { Message } from '../core/entities';
import { translate } from '../frame/i18n';
import { shortMailDate } from './mailFormat';
import { SharedItemRow, SharedMailCard, type CardActions } from './SharedMailCard';
import { waAuthorName } from './waChatRules';
import './waChat.css';

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The fields of a "wa.shared" system message. */
export interface SharedWaFields {
  emailId?: unknown;
  chatName?: unknown;
  text?: unknown;
  comment?: unknown;
  author?: unknown;
  fromMe?: unknown;
  sentAt?: unknown;
  isGroup?: unknown;
  accountKind?: unknown;
}

function InlineCard({ p }: { p: SharedWaFields }) {
  const chatName = text(p.chatName);
  const sentAt = text(p.sentAt);
  return (
    <div className="mail-card is-wa wa-shared-card">
      <div className="small muted">
        WhatsApp{p.accountKind === 'business' ? ' Business' : ''}
        {chatName ? ` · ${p.isGroup === true ? `👥 ${translate('wa.groupShort')} ` : ''}${chatName}` : ''}
      </div>
      <div className="small">
        <b>{waAuthorName({ fromMe: p.fromMe === true, author: text(p.author) || null })}</b>
        {sentAt ? ` · ${shortMailDate(sentAt)}` : ''}
      </div>
      <blockquote className="wa-quote">{text(p.text)}</blockquote>
    </div>
  );
}

export function SharedWaMessage({
  m,
  p,
  highlight = false,
  onIssue,
  actions,
}: {
  m: Message;
  p: SharedWaFields;
  highlight?: boolean;
  onIssue: (issueId: string) => void;
  actions?: CardActions;
}) {
  const emailId = text(p.emailId);
  return (
    <SharedItemRow m={m} comment={text(p.comment) || null} highlight={highlight} actions={actions} slot="SharedWaMessage">
      {emailId ? <SharedMailCard emailId={emailId} onIssue={onIssue} /> : <InlineCard p={p} />}
    </SharedItemRow>
  );
}
