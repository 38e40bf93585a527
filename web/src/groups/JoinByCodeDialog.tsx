import { useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import type { InvitationPreview } from '../core/store/adminRequests';
import { errorText, translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import { navigate } from '../frame/router';
import { InvitationSummary, type InvitationDescription } from './InvitationSummary';

/** Enough letters and digits for a code of the form ABCD-1234. */
export const codeIsComplete = (text: string) => text.replace(/[^A-Za-z0-9]/g, '').length >= 8;

export function JoinByCodeDialog({ onClose }: { onClose: () => void }) {
  const [code, setCode] = useState('');
  const [look, setLook] = useState<InvitationPreview | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const run = <T,>(work: () => Promise<T>, then: (value: T) => void) => {
    setBusy(true);
    setError(null);
    work().then(
      (value) => {
        setBusy(false);
        then(value);
      },
      (err: unknown) => {
        setBusy(false);
        setError(errorText(err));
      },
    );
  };

  const find = () => run(() => clientStore.previewInvitation(code.trim()), setLook);

  const accept = () => {
    run(
      () => clientStore.acceptInvitation(code.trim()),
      (answer) => {
        onClose();
        const first = answer.conversationIds?.[0];
        navigate(first ? `/c/${first}` : answer.workspaceId ? `/w/${answer.workspaceId}` : '/');
      },
    );
  };

  return (
    <Modal title={translate('join.title')} onClose={onClose}>
      {look === null ? (
        <>
          <label className="field">
            <span>{translate('join.label')}</span>
            <input
              className="input mono"
              value={code}
              placeholder="ABCD-1234"
              autoComplete="off"
              spellCheck={false}
              autoCapitalize="characters"
              autoFocus
              onChange={(event) => setCode(event.target.value)}
            />
          </label>
          <p className="hint">{translate('join.hint')}</p>
          {error ? <p className="error">{error}</p> : null}
          <div className="modal-actions">
            <button type="button" className="btn primary" disabled={busy || !codeIsComplete(code)} onClick={find}>
              {translate('join.look')}
            </button>
          </div>
        </>
      ) : (
        <>
          <InvitationSummary inv={look as InvitationDescription} />
          {!look.valid ? <p className="error">{translate('invite.invalid')}</p> : null}
          {error ? <p className="error">{error}</p> : null}
          <div className="modal-actions">
            <button type="button" className="btn" onClick={() => setLook(null)}>
              {translate('common.back')}
            </button>
            {look.valid ? (
              <button type="button" className="btn primary" disabled={busy} onClick={accept}>
                {translate(busy ? 'invite.accepting' : 'join.accept')}
              </button>
            ) : null}
          </div>
        </>
      )}
    </Modal>
  );
}
