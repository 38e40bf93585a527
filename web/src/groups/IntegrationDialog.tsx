// Making or changing an integration: the bot's name and an optional outgoing address. The service
// checks the address; its refusal stays in the dialog with what was typed.
import { useEffect, useRef, useState } from 'react';
import type { Conversation } from '../core/entities';
import type { Integration, IssuedSecrets } from '../core/store/adminRequests';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import './integrations.css';

const NAME_MIN = 2;
const NAME_MAX = 80;
const ADDRESS_MAX = 500;

export interface IntegrationDialogProps {
  conv: Conversation;
  current?: Integration;
  onClose: () => void;
  onSaved: (answer: IssuedSecrets) => void;
}

export function IntegrationDialog({ conv, current, onClose, onSaved }: IntegrationDialogProps) {
  useLanguage();
  const [name, setName] = useState(current?.name ?? '');
  const [address, setAddress] = useState(current?.outgoingUrl ?? '');
  const [rotate, setRotate] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const alive = useRef(true);
  useEffect(
    () => () => {
      alive.current = false;
    },
    [],
  );

  const trimmed = name.trim();
  const canSave = !busy && trimmed.length >= NAME_MIN;

  const save = async () => {
    if (!canSave) return;
    setBusy(true);
    setError(null);
    const outgoingUrl = address.trim() || null;
    try {
      const answer = current
        ? await clientStore.updateIntegration(current.id, { name: trimmed, outgoingUrl, ...(rotate ? { rotateOutgoingSecret: true } : {}) })
        : await clientStore.createIntegration(conv.id, { name: trimmed, outgoingUrl });
      if (alive.current) onSaved(answer);
    } catch (failure) {
      if (!alive.current) return;
      setError(errorText(failure));
      setBusy(false);
    }
  };

  return (
    <Modal title={translate(current ? 'integ.editTitle' : 'integ.newTitle')} onClose={onClose}>
      <form
        className="integration-form"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <label className="field">
          <span>{translate('integ.name')}</span>
          <input className="input" autoFocus maxLength={NAME_MAX} placeholder={translate('integ.namePh')} value={name} onChange={(event) => setName(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('integ.outgoing')}</span>
          <input className="input" type="url" maxLength={ADDRESS_MAX} placeholder="https://…" value={address} onChange={(event) => setAddress(event.target.value)} />
        </label>
        <p className="hint small">{translate('integ.outgoingHint')}</p>
        {current?.outgoingUrl ? (
          <label className="row">
            <input type="checkbox" checked={rotate} onChange={(event) => setRotate(event.target.checked)} />
            <span>{translate('integ.rotateSecret')}</span>
          </label>
        ) : null}
        {error ? <p className="error">{error}</p> : null}
        <div className="modal-actions">
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="submit" className="btn primary integration-save" disabled={!canSave}>
            {translate(current ? 'common.save' : 'integ.create')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
