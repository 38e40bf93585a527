// qx drafts a mail from what the chat said; the user edits it and sends it from their own mailbox after
// the browser's confirmation. Every edit makes a new key, and a failure keeps it, so a retry of the same
// mail is known to the service and never goes twice.
import { useEffect, useRef, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { byLanguage, currentLanguage, errorText, useLanguage } from '../frame/i18n';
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
      setError('missing' in problem ? byLanguage('Falta destinatario, asunto o texto.', 'Missing recipient, subject or text.') : `${byLanguage('Revisa: ', 'Check: ')}${problem.bad.join(', ')}`);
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
      showToast(byLanguage('Correo enviado', 'Email sent'));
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
    <Modal title={byLanguage('Correo con qx', 'Email with qx')} onClose={onClose}>
      <div className="qx-draft mail-draft stack">
        {draft === 'loading' ? <p className="qx-draft-note">{`✨ ${byLanguage('qx está redactando el correo con lo que se habló…', 'qx is drafting the email from the chat…')}`}</p> : null}
        {typeof draft === 'object' && draft?.status === 'needs_connect' ? (
          <div className="stack">
            <p>{byLanguage('Conecta tu Gmail u Outlook para enviar correos desde tolmur.', 'Connect Gmail or Outlook to send email from tolmur.')}</p>
            <div className="row">
              <button
                type="button"
                className="btn primary"
                onClick={() => {
                  onClose();
                  navigate('/correo');
                }}
              >
                {byLanguage('Conectar correo', 'Connect email')}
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
              {`✨ ${byLanguage(
                'qx lo redactó con el chat. Revísalo y edítalo: no se envía hasta que toques «Enviar» y confirmes.',
                'qx drafted this from the chat. Review and edit it: nothing is sent until you tap “Send” and confirm.',
              )}`}
            </p>
            {ready.missingPeople?.length ? (
              <p className="qx-draft-missing">
                {`⚠ ${byLanguage('No veo el correo de', 'No email visible for')} `}
                <BoldNames names={ready.missingPeople} />
                {`. ${byLanguage('Escríbelo si quieres incluirlos.', 'Type it to include them.')}`}
              </p>
            ) : null}
            <p className="small muted">{`${byLanguage('Desde', 'From')}: ${ready.from || (ready.provider === 'google' ? 'Gmail' : 'Outlook')}`}</p>
            <label className="field">
              <span>{byLanguage('Para', 'To')}</span>
              <input value={to} maxLength={2000} placeholder="nombre@empresa.com" onChange={(event) => edit(setTo)(event.target.value)} />
            </label>
            <label className="field">
              <span>{byLanguage('Copia', 'Cc')}</span>
              <input value={cc} maxLength={2000} onChange={(event) => edit(setCc)(event.target.value)} />
            </label>
            <label className="field">
              <span>{byLanguage('Asunto', 'Subject')}</span>
              <input value={subject} maxLength={300} onChange={(event) => edit(setSubject)(event.target.value)} />
            </label>
            <label className="field">
              <span>{byLanguage('Mensaje', 'Message')}</span>
              <textarea rows={9} value={body} maxLength={20000} onChange={(event) => edit(setBody)(event.target.value)} />
            </label>
            <div className="row end">
              <button type="button" className="btn" onClick={onClose}>
                {byLanguage('Cancelar', 'Cancel')}
              </button>
              <button type="submit" className="btn primary" disabled={busy || !hasTo}>
                {busy ? byLanguage('Enviando…', 'Sending…') : byLanguage('Enviar', 'Send')}
              </button>
            </div>
          </form>
        ) : null}
        {sent ? <p className="qx-draft-done">{`✓ ${byLanguage('Enviado. Queda en tus Enviados.', 'Sent. It is in your Sent folder.')}`}</p> : null}
        {error ? (
          <p className="error" role="alert">
            {error}
          </p>
        ) : null}
      </div>
    </Modal>
  );
}
