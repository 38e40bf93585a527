// A shared mail inside a chat: the message row with the sharer's comment, the card (kind, subject,
// counterpart, snippet that expands, file chips, comments) and its status pill.
import { Suspense, useState, type ReactNode } from 'react';
import type { Message, SharedMail } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { firstName, personById, PersonAvatar, sessionGuard, ShownName, mailSizeText } from '../frame/kit';
import { openContextMenu, showToast, type MenuItem } from '../frame/overlays';
import { lazyScreen } from '../frame/screens/lazyScreen';
import { textWithoutLinks } from '../frame/text/messageText';
import { openMailAttachment } from './openMailAttachment';
import { MailProviderIcon } from './ProviderIcons';
import { providerName, shortMailDate } from './mailFormat';
import { MailPlainText, MailStatusPill, sendsOnEnter, useCommentSender } from './mailPieces';
import { openSharedMail } from './openSharedMail';
import { openMailToTask } from './openMailDialogs';
import { cardChips, mailCounterpart } from './sharedMailRules';
import { useSharedMail, useSharedMailHtml } from './sharedMailData';
import { WaCardBody, WaSeeIn } from './WaItemsList';
import './sharedMail.css';

// The reader is fetched when a shared mail's HTML is first shown, not with every chat that holds a card.
const MailFrame = lazyScreen(() => import('./MailFrame'), 'MailFrame');


export function CardComments({ email, canPost }: { email: SharedMail; canPost: boolean }) {
  const data = useClientStore((s) => s.data);
  const sender = useCommentSender(email.id);
  const shown = (email.lastComments ?? []).slice(-2);
  return (
    <div className="mail-card-comments">
      {shown.map((c) => (
        <div key={c.id} className="mail-comment-line small">
          <b>{c.authorId === data?.me.id ? translate('common.youShort') : firstName(data ? personById(data, c.authorId)?.name : '')}</b> {c.body}
        </div>
      ))}
      {(email.commentCount ?? 0) > shown.length ? (
        <button type="button" className="link-btn small" onClick={() => openSharedMail(email.id, 'comments')}>
          {translate('task.cardAll', { n: email.commentCount ?? 0 })}
        </button>
      ) : null}
      {canPost ? (
        <div className="row mail-card-comment-box">
          <input
            className="input grow"
            value={sender.text}
            placeholder={translate(email.provider === 'whatsapp' ? 'mail.commentWaPh' : 'mail.commentCardPh')}
            onChange={(e) => sender.setText(e.target.value)}
            onKeyDown={(e) => {
              if (!sendsOnEnter(e)) return;
              e.preventDefault();
              sender.send();
            }}
          />
          <button type="button" className="btn" disabled={sender.sending || !sender.text.trim()} onClick={sender.send}>
            {translate('comments.send')}
          </button>
        </div>
      ) : null}
    </div>
  );
}

/** The line that sums up new comments on a shared item or an event. */
export function CommentsLine({ count, title, lastByName, lastExcerpt, icon, onOpen }: { count: number; title: string; lastByName: string; lastExcerpt: string; icon: ReactNode; onOpen: () => void }) {
  return (
    <button type="button" className="comments-line" onClick={onOpen}>
      <span aria-hidden="true">{icon}</span> {count > 1 ? translate('comments.many', { n: count }) : translate('comments.one')} «{title}» · <b>{firstName(lastByName)}</b> {lastExcerpt}
    </button>
  );
}

export interface CardActions {
  reply?: () => void;
  replyPrivately?: () => void;
  forward?: () => void;
  menu: () => MenuItem[];
}

export function CardActionsBar({ a }: { a: CardActions }) {
  return (
    <div className="msg-actions card-actions" role="toolbar">
      {a.reply ? (
        <button type="button" className="icon-btn" title={translate('menu.reply')} aria-label={translate('menu.reply')} onClick={a.reply}>
          ↩
        </button>
      ) : null}
      {a.replyPrivately ? (
        <button type="button" className="icon-btn" title={translate('preply.action')} aria-label={translate('preply.action')} onClick={a.replyPrivately}>
          ✉
        </button>
      ) : null}
      {a.forward ? (
        <button type="button" className="icon-btn" title={translate('card.forward')} aria-label={translate('card.forward')} onClick={a.forward}>
          ↪
        </button>
      ) : null}
    </div>
  );
}

/** "See task" once the mail has one, else "Crear tarea" for whoever can post in its chat. */
function TaskAction({ email, canPost, onIssue }: { email: SharedMail; canPost: boolean; onIssue: (issueId: string) => void }) {
  const issueId = email.issueId;
  if (issueId) {
    return (
      <button type="button" className="link-btn" onClick={() => onIssue(issueId)}>
        ◆ {translate('mail.seeTask')}
      </button>
    );
  }
  if (!canPost) return null;
  return (
    <button type="button" className="link-btn mail-task-btn" onClick={() => openMailToTask(email)}>
      ◆ {translate('mail.task')}
    </button>
  );
}

function MailFiles({ email }: { email: SharedMail }) {
  const { shown, more } = cardChips(email.attachments);
  if (shown.length === 0) return null;
  return (
    <div className="mail-card-chips row">
      {shown.map((file) => (
        <button key={file.id} type="button" className="chip mail-chip" title={translate('mail.openAttachment')} onClick={() => void openMailAttachment(email.id, file)}>
          📎 {file.name} · {mailSizeText(file.size ?? 0)}
        </button>
      ))}
      {more > 0 ? (
        <button type="button" className="chip mail-chip-more" onClick={() => openSharedMail(email.id)}>
          +{more}
        </button>
      ) : null}
    </div>
  );
}

function MailBody({ email }: { email: SharedMail }) {
  const [open, setOpen] = useState(false);
  const html = useSharedMailHtml(email.id, open);
  const snippet = textWithoutLinks(email.snippet ?? '');
  const expand = () => {
    setOpen(true);
    if (email.full) return;
    const sameSession = sessionGuard();
    clientStore.loadSharedMailFull(email.id).catch((error: unknown) => {
      if (sameSession()) showToast(errorText(error));
    });
  };
  return (
    <>
      {open ? (
        <div className="mail-card-body">
          {html ? (
            <Suspense fallback={<p>{snippet}…</p>}>
              <MailFrame html={html} maxHeight={460} />
            </Suspense>
          ) : email.full ? (
            email.body?.trim() ? <MailPlainText text={email.body} /> : <p className="muted">{translate('mail.noBody')}</p>
          ) : (
            <p>{snippet}…</p>
          )}
        </div>
      ) : (
        <button type="button" className="mail-snippet" onClick={expand}>
          {snippet || translate('mail.noBody')}
        </button>
      )}
      <div className="row mail-peek-bar small">
        <button type="button" className="link-btn" onClick={open ? () => setOpen(false) : expand}>
          {open ? `▴ ${translate('mail.peekHide')}` : `▾ ${translate('mail.peek')}`}
        </button>
        {open ? (
          <button type="button" className="link-btn" onClick={() => openSharedMail(email.id)}>
            ⤢ {translate('mail.peekPanel')}
          </button>
        ) : null}
      </div>
    </>
  );
}

function MailCardHead({ email }: { email: SharedMail }) {
  const out = email.direction === 'out';
  const counterpart = mailCounterpart(email);
  const name = counterpart?.name || counterpart?.email || '';
  const provider = email.provider === 'whatsapp' ? 'google' : email.provider;
  return (
    <>
      <div className="mail-kind small muted">
        <MailProviderIcon provider={provider} size={14} /> {out ? '↗' : '↙'} {translate(out ? 'mail.kind.out' : 'mail.kind.in', { provider: providerName(provider) })}
      </div>
      <button type="button" className="mail-subject" onClick={() => openSharedMail(email.id)}>
        {email.subject || translate('mail.noSubject')}
      </button>
      <div className="mail-counterpart small muted">
        {out ? `${translate('mail.toShort')} ` : ''}
        {name}
        {counterpart?.name && counterpart.email ? ` · ${counterpart.email}` : ''}
        {email.sentAt ? ` · ${shortMailDate(email.sentAt)}` : ''}
      </div>
    </>
  );
}

export function SharedMailCard({ emailId, onIssue }: { emailId: string; onIssue: (issueId: string) => void }) {
  const { email, missing } = useSharedMail(emailId);
  const meId = useClientStore((s) => s.data?.me.id);
  const canPost = useClientStore((s) => Boolean(email && s.data?.conversations.find((c) => c.id === email.conversationId)?.canPost));
  if (!email) {
    return <div className={`mail-card is-small${missing ? ' is-missing' : ' is-busy'}`}>{missing ? translate('mail.unavailable') : '…'}</div>;
  }
  if (email.provider === 'whatsapp') {
    return (
      <div className="mail-card is-wa" data-email-id={email.id}>
        <WaCardBody email={email} />
        <CardComments email={email} canPost={canPost} />
        <div className="row mail-card-foot">
          <TaskAction email={email} canPost={canPost} onIssue={onIssue} />
          <WaSeeIn email={email} />
        </div>
      </div>
    );
  }
  const mine = email.sharedBy === meId;
  const answered = email.status === 'replied' || email.status === 'scheduled';
  return (
    <div className={`mail-card is-${email.direction === 'out' ? 'out' : 'in'}`} data-email-id={email.id}>
      <MailCardHead email={email} />
      <MailBody email={email} />
      <MailFiles email={email} />
      <CardComments email={email} canPost={canPost} />
      <div className="row mail-card-foot">
        <MailStatusPill email={email} />
        <TaskAction email={email} canPost={canPost} onIssue={onIssue} />
        {mine && !answered ? (
          <button type="button" className="btn primary mail-reply-btn" onClick={() => openSharedMail(email.id, 'reply')}>
            {translate('mail.reply')}
          </button>
        ) : null}
      </div>
    </div>
  );
}

const timeOf = (iso: string) => new Date(iso).toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' });

/** The chat row of a shared item: the sharer, their comment and the card, with the card's actions. */
export function SharedItemRow({
  m,
  comment,
  highlight = false,
  actions,
  slot,
  children,
}: {
  m: Message;
  comment?: string | null;
  highlight?: boolean;
  actions?: CardActions;
  slot: string;
  children: ReactNode;
}) {
  const author = useClientStore((s) => (s.data ? personById(s.data, m.authorId) : undefined));
  return (
    <div
      className={`msg mail-shared-row${highlight ? ' is-highlight' : ''}`}
      id={`msg-${m.conversationId}-${m.seq}`}
      data-mid={m.id}
      data-seq={m.seq}
      data-slot={slot}
      onContextMenu={
        actions
          ? (event) => {
              event.preventDefault();
              openContextMenu(event.clientX, event.clientY, actions.menu());
            }
          : undefined
      }
    >
      {actions ? <CardActionsBar a={actions} /> : null}
      <div className="msg-gutter">
        <PersonAvatar person={author} size={34} />
      </div>
      <div className="msg-main">
        <div className="msg-meta small">
          <b className="msg-author"><ShownName name={author?.name ?? translate('common.participant')} /></b>
          <time className="muted" dateTime={m.createdAt}>
            {timeOf(m.createdAt)}
          </time>
        </div>
        {comment ? <div className="msg-body">{comment}</div> : null}
        {children}
      </div>
    </div>
  );
}

export function SharedMailMessage({
  m,
  p,
  highlight = false,
  onIssue,
  actions,
}: {
  m: Message;
  p: { emailId: string; comment?: string | null };
  highlight?: boolean;
  onIssue: (issueId: string) => void;
  actions?: CardActions;
}) {
  return (
    <SharedItemRow m={m} comment={p.comment} highlight={highlight} actions={actions} slot="SharedMailMessage">
      <SharedMailCard emailId={p.emailId} onIssue={onIssue} />
    </SharedItemRow>
  );
}
