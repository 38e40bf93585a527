// WhatsApp replies an AI or a CRM prepared: each can be edited, sent or discarded; nothing goes out on its own.
import { useCallback, useEffect, useState } from 'react';
import type { WaDraft } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { draftText } from './waChatRules';
import './waChat.css';

export function WaDraftsCard({ revision }: { revision: number }) {
  const [drafts, setDrafts] = useState<WaDraft[]>([]);
  const [edits, setEdits] = useState<Record<string, string>>({});
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());

  const load = useCallback(() => {
    clientStore.waDrafts().then(setDrafts, () => undefined);
  }, []);

  useEffect(() => {
    load();
  }, [load, revision]);

  if (drafts.length === 0) return null;

  const run = async (id: string, action: () => Promise<unknown>, done: string) => {
    setBusy((b) => new Set(b).add(id));
    try {
      await action();
      showToast(translate(done));
      load();
    } catch (error) {
      showToast(errorText(error));
    } finally {
      setBusy((b) => {
        const next = new Set(b);
        next.delete(id);
        return next;
      });
    }
  };

  const discardAll = () => {
    if (!window.confirm(translate('wa.draftsDiscardAll'))) return;
    Promise.all(drafts.map((d) => clientStore.discardWaDraft(d.id))).then(load, () => undefined);
  };

  return (
    <section className="wa-drafts" aria-label={translate('wa.drafts', { n: drafts.length })}>
      <div className="row">
        <b className="grow">{translate('wa.drafts', { n: drafts.length })}</b>
        {drafts.length > 1 ? (
          <button type="button" className="btn small ghost wa-drafts-discard-all" disabled={busy.size > 0} onClick={discardAll}>
            {translate('wa.draftDiscardAll')}
          </button>
        ) : null}
      </div>
      <p className="small muted">{translate('wa.draftsHint')}</p>
      {drafts.map((d) => {
        const text = edits[d.id] ?? d.text;
        const held = busy.has(d.id);
        return (
          <div key={d.id} className="wa-draft" data-draft-id={d.id}>
            <div className="small muted">
              <b>{d.to || '—'}</b> · {d.account}
              {d.source ? ` · ${translate('wa.draftFrom', { app: d.source })}` : ''}
            </div>
            <textarea className="input" rows={2} value={text} onChange={(e) => setEdits((all) => ({ ...all, [d.id]: e.target.value }))} />
            <div className="row">
              <button
                type="button"
                className="btn small primary"
                disabled={held || !text.trim()}
                onClick={() => void run(d.id, () => clientStore.sendWaDraft(d.id, draftText(d.text, edits[d.id])), 'wa.draftSent')}
              >
                {translate('wa.draftSend')}
              </button>
              <button type="button" className="btn small ghost" disabled={held} onClick={() => void run(d.id, () => clientStore.discardWaDraft(d.id), 'wa.draftDiscarded')}>
                {translate('wa.draftDiscard')}
              </button>
            </div>
          </div>
        );
      })}
    </section>
  );
}
