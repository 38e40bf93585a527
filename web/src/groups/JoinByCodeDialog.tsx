import { useState } from 'react';
import { clientStore } from '../core/store/client-store';
import { errorText, translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import { navigate } from '../frame/router';

interface InvitationLook {
  valid: boolean;
  workspaceName?: string | null;
  groupNames?: string[];
}

interface JoinAnswer {
  conversationIds?: string[];
  workspaceId?: string | null;
}

/** The store's invitation operations, present once the invitation requests are in the store. */
interface InvitationOperations {
  previewInvitation?: (code: string) => Promise<InvitationLook>;
  acceptInvitation?: (code: string) => Promise<JoinAnswer>;
}

const invitations = clientStore as unknown as InvitationOperations;

/** Enough letters and digits for a code of the form ABCD-1234. */
export const codeIsComplete = (text: string) => text.replace(/[^A-Za-z0-9]/g, '').length >= 8;

export function JoinByCodeDialog({ onClose }: { onClose: () => void }) {
  const [code, setCode] = useState('');
  const [look, setLook] = useState<InvitationLook | null>(null);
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

  const find = () => {
    const preview = invitations.previewInvitation;
    if (preview) run(() => preview.call(clientStore, code.trim()), setLook);
  };

  const accept = () => {
    const join = invitations.acceptInvitation;
    if (!join) return;
    run(
      () => join.call(clientStore, code.trim()),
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
          <h2>{look.groupNames?.length ? look.groupNames.join(', ') : look.workspaceName}</h2>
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
