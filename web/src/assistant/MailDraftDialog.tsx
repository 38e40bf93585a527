// qx drafts a mail from what the chat said; the user edits it and sends it from their own mailbox after
// the browser's confirmation. Every edit makes a new key, and a failure keeps it, so a retry of the same
// mail is known to the service and never goes twice.
import { useEffect, useRef, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { translate, currentLanguage, errorText, useLanguage } from '../frame/i18n';
import { Modal, showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { mailProblem, sendQuestion, splitAddresses } from './draftRules';
import { BoldNames } from './BoldNames';
import './drafts.css';

export interface MailDraftDialogProps {
  /** The side panel's source: "c:<conversation>" or "wa:<account>:<chat>". */
  source: string;
  messageIds: string[];
  /** A wish for the mail, as typed in the side panel. */
  instruction?: string;
  onClose: () => void;
}

interface MailDraft {
  status: string;
  provider?: 'google' | 'microsoft';
  from?: string;
  to?: string[];
  cc?: string[];
  subject?: string;
  body?: string;
  missingPeople?: string[];
}

export function MailDraftDialog({ source, messageIds, instruction, onClose }: MailDraftDialogProps) {
  useLanguage();
  const [draft, setDraft] = useState<MailDraft | 'loading' | null>('loading');
  const [to, setTo] = useState('');
  const [cc, setCc] = useState('');
  const [subject, setSubject] = useState('');
  const [body, setBody] = useState('');
  const [busy, setBusy] = useState(false);
  const [sent, setSent] = useState(false);
  const [error, setError] = useState('');
  const [key, setKey] = useState(() => crypto.randomUUID());
  const open = useRef(true);
  const sending = useRef(false);
  const asked = useRef({ source, messageIds, ...(instruction ? { instruction } : {}) });
  useEffect(
    () => () => {
      open.current = false;
    },
    [],
  );

  useEffect(() => {
    // Asked once per opening, with what the dialog was opened for.
    clientStore.request<MailDraft>('/qx/mail-draft', { method: 'POST', json: asked.current }).then(
      (answer) => {
        if (!open.current) return;
        setDraft(answer);
        setTo((answer.to ?? []).join(', '));
        setCc((answer.cc ?? []).join(', '));
        setSubject(answer.subject ?? '');
        setBody(answer.body ?? '');
      },
      (err: unknown) => {
        if (!open.current) return;
        setDraft(null);
        setError(errorText(err));
      },
    );
  }, []);

  const edit = (set: (value: string) => void) => (value: string) => {
    set(value);
    setKey(crypto.randomUUID());
  };

  const send = async () => {
    if (sending.current || typeof draft !== 'object' || !draft?.provider) return;
    const toList = splitAddresses(to, true);
    const ccList = splitAddresses(cc, true);
    const problem = mailProblem(toList, ccList, subject, body);
    if (problem) {
      setError('missing' in problem ? translate('draft.missingRecipientSubject') : `${translate('draft.check')}${problem.bad.join(', ')}`);
      return;
    }
    if (!window.confirm(sendQuestion(currentLanguage() === 'en', draft.from, toList, ccList))) return;
    sending.current = true;
    setBusy(true);
    setError('');
    try {
      await clientStore.request('/qx/mail-send', {
        method: 'POST',
        json: { source: asked.current.source, provider: draft.provider, idempotencyKey: key, to: toList, cc: ccList, subject: subject.trim(), body: body.trim() },
      });
      if (!open.current) return;
      showToast(translate('draft.emailSent'));
      setSent(true);
    } catch (err) {
      if (open.current) setError(errorText(err));
    } finally {
      sending.current = false;
      if (open.current) setBusy(false);
    }
  };

  const ready = typeof draft === 'object' && draft?.status === 'ready' && draft.provider ? draft : null;
  const hasTo = splitAddresses(to, true).length > 0;
  return (
    <Modal title={translate('draft.emailQx')} onClose={onClose}>
      <div className="qx-draft mail-draft stack">
        {draft === 'loading' ? <p className="qx-draft-note">{`✨ ${translate('draft.qxDraftingEmail')}`}</p> : null}
        {typeof draft === 'object' && draft?.status === 'needs_connect' ? (
          <div className="stack">
            <p>{translate('draft.connectGmailOutlook')}</p>
            <div className="row">
              <button
                type="button"
                className="btn primary"
                onClick={() => {
                  onClose();
                  navigate('/correo');
                }}
              >
                {translate('draft.connectEmail')}
              </button>
            </div>
          </div>
        ) : null}
        {ready && !sent ? (
          <form
            className="stack"
            onSubmit={(event) => {
              event.preventDefault();
              void send();
            }}
          >
            <p className="qx-draft-note">
              {`✨ ${translate('draft.qxDraftedChat')}`}
            </p>
            {ready.missingPeople?.length ? (
              <p className="qx-draft-missing">
                {`⚠ ${translate('draft.noEmailVisible')} `}
                <BoldNames names={ready.missingPeople} />
                {`. ${translate('draft.typeIncludeThem')}`}
              </p>
            ) : null}
            <p className="small muted">{`${translate('draft.from')}: ${ready.from || (ready.provider === 'google' ? 'Gmail' : 'Outlook')}`}</p>
            <label className="field">
              <span>{translate('draft.to')}</span>
              <input value={to} maxLength={2000} placeholder="nombre@empresa.com" onChange={(event) => edit(setTo)(event.target.value)} />
            </label>
            <label className="field">
              <span>{translate('draft.cc')}</span>
              <input value={cc} maxLength={2000} onChange={(event) => edit(setCc)(event.target.value)} />
            </label>
            <label className="field">
              <span>{translate('draft.subject')}</span>
              <input value={subject} maxLength={300} onChange={(event) => edit(setSubject)(event.target.value)} />
            </label>
            <label className="field">
              <span>{translate('common.message')}</span>
              <textarea rows={9} value={body} maxLength={20000} onChange={(event) => edit(setBody)(event.target.value)} />
            </label>
            <div className="row end">
              <button type="button" className="btn" onClick={onClose}>
                {translate('common.cancel')}
              </button>
              <button type="submit" className="btn primary" disabled={busy || !hasTo}>
                {busy ? translate('draft.sending') : translate('draft.send')}
              </button>
            </div>
          </form>
        ) : null}
        {sent ? <p className="qx-draft-done">{`✓ ${translate('draft.sentSentFolder')}`}</p> : null}
        {error ? (
          <p className="error" role="alert">
            {error}
          </p>
        ) : null}
      </div>
    </Modal>
  );
}
