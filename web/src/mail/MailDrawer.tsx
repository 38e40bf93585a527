// A shared item opened whole at the side: status, the mail (design or text, with its quoted history on
// request), the files fetched on demand, the team's thread and the comment or reply box.
import { useEffect, useRef, useState } from 'react';
import type { SharedMail, SharedMailComment } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLocale, errorText, translate } from '../frame/i18n';
import { firstName, personById, PersonAvatar, sessionGuard, ShownName, mailSizeText } from '../frame/kit';
import { isFreeEscape, showToast } from '../frame/overlays';
import { textWithoutLinks } from '../frame/text/messageText';
import { MailFrame } from './MailFrame';
import { MailReplyForm } from './MailReplyForm';
import { openMailAttachment } from './openMailAttachment';
import { providerName, shortMailDate } from './mailFormat';
import type { MailDrawerMode } from './openSharedMail';
import { MailPlainText, MailStatusPill, SourceMark, sendsOnEnter, useCommentSender } from './mailPieces';
import { mailCounterpart } from './sharedMailRules';
import { useSharedMail, useSharedMailHtml } from './sharedMailData';
import './sharedMail.css';

const LONG_BODY = 400;
const extensionOf = (name: string) => (name.includes('.') ? name.slice(name.lastIndexOf('.') + 1).slice(0, 4).toUpperCase() : '');
const isWebAddress = (href: string) => /^https?:\/\//i.test(href);

function CommentRow({ authorId, body, createdAt }: { authorId: string; body: string; createdAt?: string }) {
  const data = useClientStore((s) => s.data);
  const person = data ? personById(data, authorId) : undefined;
  return (
    <div className="mail-comment row">
      <PersonAvatar person={person} size={26} />
      <div className="grow">
        <div className="small">
          <b>{authorId === data?.me.id ? translate('common.youShort') : firstName(person?.name)}</b> <span className="muted">{shortMailDate(createdAt)}</span>
        </div>
        <div>{body}</div>
      </div>
    </div>
  );
}

export function MailComments({ email }: { email: SharedMail }) {
  const [comments, setComments] = useState<SharedMailComment[] | null>(null);
  const count = email.commentCount ?? 0;
  useEffect(() => {
    const sameSession = sessionGuard();
    clientStore.mailComments(email.id).then(
      (list) => sameSession() && setComments(list as SharedMailComment[]),
      () => sameSession() && setComments(email.lastComments ?? []),
    );
    return sameSession.end;
    // The thread reloads when the store reports a new count, not on every change of the record.
  }, [email.id, count]);
  return (
    <div className="mail-comments">
      {email.comment && email.sharedBy ? <CommentRow authorId={email.sharedBy} body={email.comment} createdAt={email.createdAt} /> : null}
      {comments === null ? (
        <p className="muted">{translate('common.loading')}</p>
      ) : comments.length === 0 && !email.comment ? (
        <p className="muted">{translate('mail.noComments')}</p>
      ) : (
        comments.map((c) => <CommentRow key={c.id} authorId={c.authorId} body={c.body} createdAt={c.createdAt} />)
      )}
    </div>
  );
}

export function TeamCommentBox({ email }: { email: SharedMail }) {
  const sender = useCommentSender(email.id);
  const counterpart = mailCounterpart(email);
  return (
    <div className="team-comment-box">
      <textarea
        className="input"
        rows={2}
        autoFocus
        value={sender.text}
        placeholder={translate('mail.commentTeamPh')}
        onChange={(e) => sender.setText(e.target.value)}
        onKeyDown={(e) => {
          if (!sendsOnEnter(e, false)) return;
          e.preventDefault();
          sender.send();
        }}
      />
      <div className="row">
        <span className="small muted grow">{translate('mail.teamOnly', { name: firstName(counterpart?.name || counterpart?.email) })}</span>
        <button type="button" className="btn primary" disabled={sender.sending || !sender.text.trim()} onClick={sender.send}>
          {translate('comments.send')}
        </button>
      </div>
    </div>
  );
}

function DrawerBody({ email, mode }: { email: SharedMail; mode: MailDrawerMode }) {
  const isWa = email.provider === 'whatsapp';
  const html = useSharedMailHtml(email.id, !isWa);
  const [asText, setAsText] = useState(false);
  const [expanded, setExpanded] = useState(mode === 'read');
  const [history, setHistory] = useState<{ loading: boolean; body: string | null }>({ loading: false, body: null });
  const showHistory = () => {
    setHistory({ loading: true, body: null });
    const sameSession = sessionGuard();
    clientStore.mailOriginal(email.id).then(
      (answer) => {
        if (!sameSession()) return;
        const body = (answer as { body?: string } | null)?.body ?? '';
        setHistory({ loading: false, body });
      },
      (error: unknown) => {
        if (!sameSession()) return;
        setHistory({ loading: false, body: null });
        showToast(errorText(error));
      },
    );
  };
  const withHistory = history.body !== null;
  const design = html && !asText && !withHistory;
  const body = email.body ?? '';
  return (
    <>
      {design ? (
        <MailFrame html={html} />
      ) : withHistory ? (
        <div className="mail-drawer-text is-whole">
          <MailPlainText text={history.body ?? ''} />
        </div>
      ) : (
        <div className={`mail-drawer-text${expanded ? ' is-whole' : ' is-clamped'}`}>
          {email.full ? body.trim() ? <MailPlainText text={body} /> : <p className="muted">{translate('mail.noBody')}</p> : <p>{textWithoutLinks(email.snippet ?? '')}…</p>}
        </div>
      )}
      <div className="row small mail-drawer-links">
        {html && !withHistory ? (
          <button type="button" className="link-btn" onClick={() => setAsText(!asText)}>
            {translate(asText ? 'mail.asDesign' : 'mail.asText')}
          </button>
        ) : null}
        {!design && !withHistory && email.full && body.length > LONG_BODY ? (
          <button type="button" className="link-btn" onClick={() => setExpanded(!expanded)}>
            {translate(expanded ? 'mail.less' : 'mail.moreBody')}
          </button>
        ) : null}
        {!design && !withHistory && email.trimmed ? (
          <button type="button" className="link-btn" disabled={history.loading} onClick={showHistory}>
            {history.loading ? translate('common.loading') : translate('mail.showHistory')}
          </button>
        ) : null}
        {withHistory ? (
          <button type="button" className="link-btn" onClick={() => setHistory({ loading: false, body: null })}>
            {translate('mail.hideHistory')}
          </button>
        ) : null}
      </div>
    </>
  );
}

function DrawerFiles({ email }: { email: SharedMail }) {
  const files = email.attachments ?? [];
  if (files.length === 0 || email.provider === 'whatsapp') return null;
  return (
    <section className="mail-drawer-files">
      <h4>{translate('mail.attachmentsOnDemand', { name: providerName(email.provider) })}</h4>
      {files.map((file) => (
        <div key={file.id} className="row mail-file-row">
          <span className="mail-file-ext">{extensionOf(file.name)}</span>
          <ShownName className="grow" name={file.name} file />
          <span className="small muted">{mailSizeText(file.size ?? 0)}</span>
          <button type="button" className="btn" onClick={() => void openMailAttachment(email.id, file)}>
            {translate('mail.open')}
          </button>
        </div>
      ))}
    </section>
  );
}

function DrawerComposer({ email, mode, onSent }: { email: SharedMail; mode: MailDrawerMode; onSent: () => void }) {
  const meId = useClientStore((s) => s.data?.me.id);
  const canReply = email.provider !== 'whatsapp' && email.sharedBy === meId;
  const [tab, setTab] = useState<'team' | 'reply'>(mode === 'reply' && canReply ? 'reply' : 'team');
  const counterpart = mailCounterpart(email);
  return (
    <div className="mail-drawer-composer">
      <div className="row mail-drawer-tabs" role="tablist">
        <button type="button" role="tab" aria-selected={tab === 'team'} className="mail-tab" onClick={() => setTab('team')}>
          💬 {translate('mail.toTeam')}
        </button>
        {canReply ? (
          <button type="button" role="tab" aria-selected={tab === 'reply'} className="mail-tab mail-reply-tab" onClick={() => setTab('reply')}>
            ✉ {translate('mail.replyTo', { name: firstName(counterpart?.name) || '…' })}
          </button>
        ) : null}
      </div>
      {tab === 'team' ? <TeamCommentBox email={email} /> : <MailReplyForm key={email.id} email={email} onSent={onSent} />}
    </div>
  );
}

export function MailDrawer({ id, mode, onClose }: { id: string; mode: MailDrawerMode; onClose: () => void }) {
  const { email, missing } = useSharedMail(id);
  const meId = useClientStore((s) => s.data?.me.id);
  const canPost = useClientStore((s) => Boolean(email && s.data?.conversations.find((c) => c.id === email.conversationId)?.canPost));
  const threadRef = useRef<HTMLHeadingElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const known = email !== undefined;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (isFreeEscape(event)) closeRef.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
  useEffect(() => {
    if (!email || email.full) return;
    // The drawer keeps the snippet when the whole text cannot be read.
    clientStore.loadSharedMailFull(id).catch(() => {});
  }, [id, known]);
  useEffect(() => {
    if (known && mode === 'comments') threadRef.current?.scrollIntoView({ block: 'start' });
  }, [known, mode]);
  const title = email ? email.subject || translate('mail.noSubject') : translate('mail.title');
  const isWa = email?.provider === 'whatsapp';
  return (
    <div className="mail-drawer-shade" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <aside className="mail-drawer" role="dialog" aria-label={title}>
        <header className="row mail-drawer-head">
          {email ? <SourceMark provider={email.provider} size={20} /> : null}
          <h3 className="grow">{title}</h3>
          {email && !isWa && email.sharedBy === meId && email.webLink && isWebAddress(email.webLink) ? (
            <a href={email.webLink} target="_blank" rel="noopener noreferrer" className="small">
              {translate('mail.openIn', { name: providerName(email.provider) })} ↗
            </a>
          ) : null}
          <button type="button" className="icon-btn" aria-label={translate('common.close')} onClick={onClose}>
            ×
          </button>
        </header>
        {!email ? (
          <p className="muted">{missing ? translate('mail.unavailable') : translate('common.loading')}</p>
        ) : (
          <div className="mail-drawer-body">
            <div className="row">
              <MailStatusPill email={email} />
              {email.issueId ? <span className="small">◆ {translate('mail.hasTask')}</span> : null}
              {email.status === 'scheduled' && email.scheduledReply ? <CancelSchedule id={email.id} /> : null}
            </div>
            <MailSender email={email} />
            <DrawerBody email={email} mode={mode} />
            <DrawerFiles email={email} />
            <h4 ref={threadRef} className="mail-thread-head">
              {translate('mail.thread')}
              {(email.commentCount ?? 0) > 0 ? ` · ${email.commentCount}` : ''}
            </h4>
            <MailComments email={email} />
            {canPost ? <DrawerComposer email={email} mode={mode} onSent={onClose} /> : null}
          </div>
        )}
      </aside>
    </div>
  );
}

function CancelSchedule({ id }: { id: string }) {
  const cancel = () => {
    const sameSession = sessionGuard();
    clientStore.cancelMailReply(id).then(
      () => sameSession() && showToast(translate('mail.scheduleCancelled')),
      (error: unknown) => sameSession() && showToast(errorText(error)),
    );
  };
  return (
    <button type="button" className="link-btn" onClick={cancel}>
      {translate('mail.cancelSchedule')}
    </button>
  );
}

function MailSender({ email }: { email: SharedMail }) {
  const from = email.from;
  const sender = from?.name && from.email ? `${from.name} <${from.email}>` : from?.name || from?.email || '—';
  return (
    <div className="mail-sender small">
      <b>{sender}</b>
      {email.sentAt ? <span className="muted"> · {new Date(email.sentAt).toLocaleString(currentLocale(), { dateStyle: 'medium', timeStyle: 'short' })}</span> : null}
    </div>
  );
}
