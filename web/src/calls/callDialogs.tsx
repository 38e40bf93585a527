// The call window's dialogs and its audio menu: the guest link, ringing more people in, the
// transcription consent, and the choice of speaker and microphone.
import { useEffect, useState } from 'react';
import type { Call } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLocale, errorText, translate } from '../frame/i18n';
import { copyText } from '../frame/kit/text';
import { Modal, openContextMenu, showToast, type MenuItem } from '../frame/overlays';
import { loadEngine, showErrorToast, withEngine } from './callHooks';
import { addCandidates } from './callScreenRules';

export function GuestLinkDialog({ call, onClose }: { call: Call; onClose: () => void }) {
  const [url, setUrl] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    let alive = true;
    clientStore.createCallLink(call.id).then(
      (answer) => {
        if (!alive) return;
        setUrl(answer.url);
        void copyText(answer.url).then((copied) => copied && showToast(translate('call.linkCopied')));
      },
      (failure: unknown) => alive && setError(errorText(failure)),
    );
    return () => {
      alive = false;
    };
  }, [call.id]);
  const revoke = () =>
    clientStore.revokeCallLinks(call.id).then(() => {
      showToast(translate('call.linkRevoked'));
      onClose();
    }, showErrorToast);
  return (
    <Modal title={translate('call.guestLink')} onClose={onClose}>
      <p className="muted">{translate('call.guestLinkHelp')}</p>
      {error ? <p className="error">{error}</p> : null}
      <input className="input call-link" readOnly value={url ?? translate('call.connecting')} onFocus={(event) => event.currentTarget.select()} aria-label={translate('call.guestLink')} />
      <div className="row">
        <button type="button" className="btn small" disabled={!url} onClick={() => url && void copyText(url).then((copied) => copied && showToast(translate('call.linkCopied')))}>
          {translate('call.copy')}
        </button>
        {typeof navigator.share === 'function' ? (
          <button type="button" className="btn small" disabled={!url} onClick={() => url && navigator.share({ title: translate('call.linkShareTitle'), url }).catch(() => undefined)}>
            {translate('call.linkShare')}
          </button>
        ) : null}
        <button type="button" className="btn small danger" onClick={() => void revoke()}>
          {translate('call.linkRevoke')}
        </button>
      </div>
    </Modal>
  );
}

export function AddToCallDialog({ call, onClose }: { call: Call; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const [query, setQuery] = useState('');
  const [chosen, setChosen] = useState<ReadonlySet<string>>(new Set());
  const [sending, setSending] = useState(false);
  if (!data) return null;
  const candidates = addCandidates(data.people ?? [], call, data.me.id, query, currentLocale());
  const toggle = (id: string) =>
    setChosen((old) => {
      const next = new Set(old);
      if (next.has(id)) next.delete(id);
      // The service rings at most 20 people at a time.
      else if (next.size < 20) next.add(id);
      return next;
    });
  const send = () => {
    setSending(true);
    clientStore.inviteToCall(call.id, [...chosen]).then(
      () => {
        showToast(translate('call.added', { n: chosen.size }));
        onClose();
      },
      (failure: unknown) => {
        setSending(false);
        showErrorToast(failure);
      },
    );
  };
  return (
    <Modal title={translate('call.add')} onClose={onClose}>
      <p className="muted">{translate('call.addHint')}</p>
      <input className="input" type="search" value={query} placeholder={translate('calls.search')} aria-label={translate('calls.search')} onChange={(event) => setQuery(event.target.value)} />
      <ul className="call-add-list">
        {candidates.map((person) => (
          <li key={person.id}>
            <label>
              <input type="checkbox" checked={chosen.has(person.id)} onChange={() => toggle(person.id)} /> {person.name}
            </label>
          </li>
        ))}
      </ul>
      {candidates.length ? null : <p className="muted">{translate('call.addNone')}</p>}
      <button type="button" className="btn primary" disabled={!chosen.size || sending} onClick={send}>
        {'📞 '}
        {translate('call.addSend', { n: chosen.size })}
      </button>
    </Modal>
  );
}

export function TranscriptConsentDialog({ onClose }: { onClose: () => void }) {
  const [ai, setAi] = useState(false);
  return (
    <Modal title={translate('call.transcriptOn')} onClose={onClose}>
      <p>{translate('call.consentBody')}</p>
      <label>
        <input type="checkbox" checked={ai} onChange={(event) => setAi(event.target.checked)} /> {translate('call.consentAi')}
      </label>
      <div className="row">
        <button type="button" className="btn ghost" onClick={onClose}>
          {translate('common.cancel')}
        </button>
        <button
          type="button"
          className="btn primary"
          onClick={() => {
            onClose();
            void withEngine((engine) => engine.setTranscription(true, ai));
          }}
        >
          {translate('call.transcriptStart')}
        </button>
      </div>
    </Modal>
  );
}

const listed = <T,>(list: Promise<T[]>) => list.catch(() => [] as T[]);

/** The speakers and microphones to choose from, opened 8 px above the button. */
export async function openAudioMenu(button: HTMLElement): Promise<void> {
  const engine = await loadEngine();
  const [outputs, inputs] = await Promise.all([listed(engine.listAudioOutputs()), listed(engine.listAudioInputs())]);
  const live = engine.currentCall();
  const mark = (chosen: string, deviceId: string) => ((chosen || 'default') === deviceId ? '✓ ' : '');
  const items: MenuItem[] = [
    { label: translate('call.audioOut'), disabled: true },
    ...(outputs.length
      ? outputs.map((d) => ({ label: mark(live?.audioOutput ?? '', d.deviceId) + d.label, onSelect: () => void engine.chooseAudioOutput(d.deviceId).catch(showErrorToast) }))
      : [{ label: translate('call.noOutputChoice'), disabled: true }]),
    { divider: true },
    { label: translate('call.micIn'), disabled: true },
    ...inputs.map((d) => ({ label: mark(live?.audioInput ?? '', d.deviceId) + d.label, onSelect: () => void engine.chooseAudioInput(d.deviceId).catch(showErrorToast) })),
  ];
  const box = button.getBoundingClientRect();
  openContextMenu(box.left, box.top - 8, items);
}
