// Where the system's share sheet lands: what was shared, up to five conversations to send it to, and
// an optional message. Files go up again for every conversation, each upload counted in the progress.
import { useEffect, useMemo, useState } from 'react';
import { maxFileBytes } from '../../core/contract/constants';
import type { Attachment, Bootstrap, Conversation } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorTextOr, translate, useLanguage } from '../../frame/i18n';
import { conversationSubtitle, conversationTitle, sessionGuard } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { navigate, usePathname } from '../../frame/router';
import { ScreenPage } from '../../frame/screens/ScreenPage';
import { FileChip } from '../../files';
import { forwardTargets } from './ForwardDialog';
import { ChatAvatar } from '../head/ChatAvatar';
import { forgetSharedPayload, takeSharedPayload, type SharedPayload } from './sharedPayload';
import './share.css';

export const maxShareTargets = 5;
const QUOTE_UNITS = 400;

/**
 * Sends the share to each conversation in the order chosen: its files first, then one message with
 * them. `onStep` hears each upload's and each send's number; a failure stops the run where it happened.
 */
export async function sendShare(targets: readonly string[], payload: SharedPayload, message: string, onStep: (step: number, steps: number) => void): Promise<void> {
  const text = [message.trim(), payload.text].filter(Boolean).join('\n\n');
  const steps = targets.length * (payload.files.length + 1);
  let step = 0;
  for (const conversationId of targets) {
    const attachments: Attachment[] = [];
    for (const file of payload.files) {
      onStep(++step, steps);
      attachments.push(await clientStore.uploadAttachment(conversationId, file, file.name));
    }
    onStep(++step, steps);
    await clientStore.send(conversationId, text, null, null, { attachments });
  }
}

function Thumbnails({ files }: { files: readonly File[] }) {
  const urls = useMemo(() => files.filter((f) => f.type.startsWith('image/')).map((f) => URL.createObjectURL(f)), [files]);
  useEffect(() => () => urls.forEach((url) => URL.revokeObjectURL(url)), [urls]);
  if (!urls.length) return null;
  return (
    <div className="share-thumbs">
      {urls.map((url) => (
        <img key={url} src={url} alt="" className="share-thumb" />
      ))}
    </div>
  );
}

function SharedItems({ payload }: { payload: SharedPayload }) {
  const count = payload.files.length + (payload.text ? 1 : 0);
  const tooBig = payload.files.find((f) => f.size > maxFileBytes);
  return (
    <div className="card share-items">
      <div className="small muted">{count === 1 ? translate('share.item') : translate('share.items', { n: count })}</div>
      <Thumbnails files={payload.files} />
      <div className="row wrap">
        {payload.files
          .filter((f) => !f.type.startsWith('image/'))
          .map((f, i) => (
            <FileChip key={`${i}-${f.name}`} a={{ name: f.name, contentType: f.type, sizeBytes: f.size }} />
          ))}
      </div>
      {payload.text ? <blockquote className="share-text">{cutCodeUnits(payload.text, QUOTE_UNITS)}</blockquote> : null}
      {tooBig ? <p className="error">{translate('att.tooBig', { name: tooBig.name })}</p> : null}
    </div>
  );
}

function ShareTarget({ data, c, checked, onToggle }: { data: Bootstrap; c: Conversation; checked: boolean; onToggle: () => void }) {
  return (
    <label className={`share-target${checked ? ' is-checked' : ''}`} data-cid={c.id}>
      <input type="checkbox" checked={checked} onChange={onToggle} />
      <ChatAvatar data={data} c={c} size={26} />
      <span className="grow">
        <span className="share-title ellipsis">{conversationTitle(data, c)}</span>
        <span className="small muted ellipsis">{conversationSubtitle(data, c)}</span>
      </span>
    </label>
  );
}

export function ShareScreen() {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [payload, setPayload] = useState<SharedPayload | null>(null);
  const [search, setSearch] = useState('');
  const [chosen, setChosen] = useState<string[]>([]);
  const [message, setMessage] = useState('');
  const [progress, setProgress] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);

  usePathname();
  // Another share can arrive while the page is open; it is read afresh.
  const query = location.search;
  useEffect(() => {
    let live = true;
    setPayload(null);
    void takeSharedPayload(query).then((read) => {
      if (live) setPayload(read);
    });
    return () => {
      live = false;
    };
  }, [query]);

  // The forward's targets with no source to leave out: every chat one may post in.
  const targets = useMemo(() => (data ? forwardTargets(data, [], search) : []), [data, search]);
  if (!payload || !data) {
    return (
      <ScreenPage title={translate('share.header')}>
        <p className="muted">{translate('common.loading')}</p>
      </ScreenPage>
    );
  }
  const empty = payload.files.length === 0 && !payload.text;
  if (empty) {
    return (
      <ScreenPage title={translate('share.header')}>
        <p className="empty">{translate('share.empty')}</p>
      </ScreenPage>
    );
  }

  const toggle = (id: string) => {
    if (chosen.includes(id)) setChosen(chosen.filter((x) => x !== id));
    else if (chosen.length >= maxShareTargets) showToast(translate('share.max5'));
    else setChosen([...chosen, id]);
  };

  const send = async () => {
    setSending(true);
    setError(null);
    const sameSession = sessionGuard();
    try {
      await sendShare(chosen, payload, message, (i, n) => {
        if (sameSession()) setProgress(translate('share.progress', { i, n }));
      });
    } catch (failure) {
      if (!sameSession()) return;
      setError(errorTextOr(failure, translate('share.failed')));
      setProgress(null);
      setSending(false);
      return;
    }
    forgetSharedPayload(query);
    if (chosen.length === 1) {
      showToast(translate('share.sentOne'));
      navigate(`/c/${chosen[0]}`, true);
    } else {
      showToast(translate('share.sentMany', { n: chosen.length }));
      navigate('/', true);
    }
  };

  const blocked = payload.files.some((f) => f.size > maxFileBytes);
  return (
    <ScreenPage title={translate('share.header')}>
      <SharedItems payload={payload} />
      <input className="input" type="search" placeholder={translate('fwd.search')} value={search} onChange={(event) => setSearch(event.target.value)} />
      <div className="eyebrow">{translate(search.trim() ? 'share.pick' : 'share.recent')}</div>
      <div className="share-targets">
        {targets.map((c) => (
          <ShareTarget key={c.id} data={data} c={c} checked={chosen.includes(c.id)} onToggle={() => toggle(c.id)} />
        ))}
      </div>
      <textarea className="input" rows={2} placeholder={translate('share.addMessage')} value={message} onChange={(event) => setMessage(event.target.value)} />
      {progress ? <p className="small muted share-progress">{progress}</p> : null}
      {error ? <p className="error share-error">{error}</p> : null}
      <div className="modal-actions">
        <button type="button" className="btn" onClick={() => navigate('/', true)}>
          {translate('common.cancel')}
        </button>
        <button type="button" className="btn primary share-send" disabled={chosen.length === 0 || blocked || sending} onClick={() => void send()}>
          {chosen.length > 1 ? translate('share.sendTo', { n: chosen.length }) : translate('share.send')}
        </button>
      </div>
    </ScreenPage>
  );
}
