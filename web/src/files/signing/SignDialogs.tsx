import { useEffect, useRef, useState } from 'react';
import type { Attachment } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { currentLanguage, errorText, translate } from '../../frame/i18n';
import { isSubmitEnter } from '../../frame/kit';
import { Modal, showToast } from '../../frame/overlays';
import { isSignatureMark, newMarkId, placementsOf, todayText, type SignMark } from './marks';
import { CreateSignature } from './CreateSignature';
import { NewSignatureTile, SavedTile, deleteSavedSignature } from './SavedTile';
import type { SignatureKind } from './signatureImage';
import type { SavedSignature } from './useSignatures';
import { sessionGuard } from '../../frame/kit';

const MAX_TEXT = 300;
const MAX_BODY = 2000;
const SEND_GUARD_MS = 600;

/** The text of a text mark: typed, or filled from the user's name, title and today's date. */
export function TextMarkDialog({ initial, onClose, onDone }: { initial: string; onClose: () => void; onDone: (text: string) => void }) {
  const me = useClientStore((s) => s.data?.me);
  const [text, setText] = useState(initial);
  const chips = [me?.name, me?.title, todayText(currentLanguage())].filter((c): c is string => Boolean(c && c.trim()));
  const done = () => text.trim() && onDone(text.trim());
  return (
    <Modal title={translate('sign.textTitle')} onClose={onClose}>
      <input
        className="input"
        value={text}
        maxLength={MAX_TEXT}
        placeholder={translate('sign.textPh')}
        autoFocus
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (isSubmitEnter(e)) {
            e.preventDefault();
            done();
          }
        }}
      />
      <div className="row wrap sign-chips">
        {chips.map((chip) => (
          <button key={chip} type="button" className="chip" onClick={() => setText(chip)}>
            {chip}
          </button>
        ))}
      </div>
      <div className="row end">
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.cancel')}
        </button>
        <button type="button" className="btn primary" disabled={!text.trim()} onClick={done}>
          {translate('common.done')}
        </button>
      </div>
    </Modal>
  );
}

interface PickerProps {
  kind: SignatureKind;
  list: SavedSignature[];
  onPick: (s: SavedSignature) => void;
  onNew: () => void;
  onRemove: (id: string) => void;
  onClose: () => void;
}

/** The saved signatures of one kind, to place one, delete one or make a new one. */
export function SignaturePicker({ kind, list, onPick, onNew, onRemove, onClose }: PickerProps) {
  const own = list.filter((s) => s.kind === kind);
  return (
    <Modal title={translate(kind === 'initials' ? 'sign.myInitials' : 'sign.mySignatures')} onClose={onClose}>
      <div className="sig-grid">
        {own.map((s) => (
          <SavedTile key={s.id} s={s} onPick={() => onPick(s)} onDelete={() => void deleteSavedSignature(s, onRemove)} />
        ))}
        <NewSignatureTile kind={kind} saved={list.length} onOpen={onNew} />
      </div>
      {list.length >= 12 ? <p className="small muted">{translate('sign.tooMany', { n: 12 })}</p> : null}
    </Modal>
  );
}

/** The capture dialog of a kind, adding what it saves to the list before handing it on. */
export function CaptureAndUse({ kind, add, onClose, onSaved }: { kind: SignatureKind; add: (s: SavedSignature) => void; onClose: () => void; onSaved: (s: SavedSignature) => void }) {
  return (
    <CreateSignature
      kind={kind}
      onClose={onClose}
      onSaved={(s) => {
        add(s);
        onSaved(s);
      }}
    />
  );
}

function browserTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone;
  } catch {
    return 'UTC';
  }
}

function SignOption({ checked, onChange, label, help, className = '' }: { checked: boolean; onChange: (on: boolean) => void; label: string; help?: string; className?: string }) {
  return (
    <label className={`sign-option ${className}`.trim()}>
      <input type="checkbox" checked={checked} onChange={(e) => onChange(e.target.checked)} />
      <span>
        {label}
        {help ? <span className="small muted"> {help}</span> : null}
      </span>
    </label>
  );
}

interface ConfirmProps {
  a: Attachment;
  marks: readonly SignMark[];
  pages: number;
  hasDigitalSignature: boolean;
  onBack: () => void;
  onSent: () => void;
}

/** The last step: a message, the options, and the send, which one dialog makes at most once. */
export function SignConfirmDialog({ a, marks, pages, hasDigitalSignature, onBack, onSent }: ConfirmProps) {
  const name = useClientStore((s) => s.data?.me.name ?? '');
  // A retry of the same confirmation keeps its id, so a lost answer posts one signed copy; a changed
  // text or option is a new request, or the service would answer with the copy signed before.
  const attempt = useRef<{ key: string; id: string } | null>(null);
  const [body, setBody] = useState('');
  const [stamp, setStamp] = useState(true);
  const [certificate, setCertificate] = useState(false);
  const [needsAccept, setNeedsAccept] = useState(hasDigitalSignature);
  const [accepted, setAccepted] = useState(false);
  const [armed, setArmed] = useState(false);
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  useEffect(() => {
    const timer = setTimeout(() => setArmed(true), SEND_GUARD_MS);
    return () => clearTimeout(timer);
  }, []);
  const signatureMarks = marks.filter(isSignatureMark).length;
  const pagesMarked = new Set(marks.map((m) => m.page)).size;

  const send = async () => {
    setSending(true);
    setError('');
    const sameSession = sessionGuard();
    const request = { body: cutCodeUnits(body.trim(), MAX_BODY), placements: placementsOf(marks), stamp, certificate, acceptBreakingSignatures: accepted };
    const key = JSON.stringify(request);
    if (attempt.current?.key !== key) attempt.current = { key, id: newMarkId() };
    try {
      await clientStore.signPdf(a.id, { clientMessageId: attempt.current.id, ...request, timeZone: browserTimeZone() });
      if (!sameSession()) return;
      showToast(translate('sign.done'));
      onSent();
    } catch (err) {
      if (!sameSession()) return;
      if ((err as { code?: unknown } | null)?.code === 'has_digital_signature') {
        setNeedsAccept(true);
        setError(translate('sign.hasDigital'));
      } else {
        setError(errorText(err));
      }
    } finally {
      setSending(false);
    }
  };

  return (
    <Modal title={translate('sign.confirmTitle')} onClose={onBack}>
      <p>{translate('sign.summary', { name, n: signatureMarks, p: pagesMarked, total: pages })}</p>
      <textarea className="input sign-body" rows={2} maxLength={MAX_BODY} placeholder={translate('sign.bodyPh')} value={body} onChange={(e) => setBody(e.target.value)} />
      <SignOption checked={stamp} onChange={setStamp} label={translate('sign.stamp')} help={translate('sign.stampHelp')} />
      <SignOption checked={certificate} onChange={setCertificate} label={translate('sign.certificate')} help={translate('sign.certificateHelp')} />
      {needsAccept ? <SignOption className="sign-accept" checked={accepted} onChange={setAccepted} label={translate('sign.acceptBreak')} /> : null}
      <p className="small muted">{translate('sign.legal')}</p>
      {error ? <p className="error sign-error">{error}</p> : null}
      <div className="row end">
        <button type="button" className="btn" onClick={onBack}>
          {translate('common.back')}
        </button>
        <button type="button" className="btn primary sign-send" disabled={!armed || sending || (needsAccept && !accepted)} onClick={() => void send()}>
          {sending ? translate('sign.signing') : `✍️ ${translate('sign.signSend')}`}
        </button>
      </div>
    </Modal>
  );
}
