import { useState } from 'react';
import { currentLocale, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import { CreateSignature } from '../signing/CreateSignature';
import { NewSignatureTile, SavedTile, deleteSavedSignature } from '../signing/SavedTile';
import type { SignatureKind } from '../signing/signatureImage';
import { MAX_SAVED, useSignatures, type SavedSignature } from '../signing/useSignatures';

function createdWhen(iso: string): string {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? iso : date.toLocaleString(currentLocale(), { dateStyle: 'long', timeStyle: 'medium' });
}

/** The saved signatures and initials, to look at, delete or add to. */
export function MySignatures() {
  const { list, add, remove } = useSignatures();
  const [creating, setCreating] = useState<SignatureKind | null>(null);
  const [shown, setShown] = useState<SavedSignature | null>(null);
  const all = list ?? [];
  const erase = (s: SavedSignature) => void deleteSavedSignature(s, remove).then((gone) => gone && setShown(null));
  return (
    <div className="my-signatures">
      <p className="small muted">{translate('sign.privacy')}</p>
      {list === null ? <p className="muted">{translate('common.loading')}</p> : null}
      {(['signature', 'initials'] as const).map((kind) => (
        <section key={kind} className="my-signatures-kind">
          <h2>{translate(kind === 'initials' ? 'sign.myInitials' : 'sign.mySignatures')}</h2>
          <div className="sig-grid">
            {all
              .filter((s) => s.kind === kind)
              .map((s) => (
                <SavedTile key={s.id} s={s} onPick={() => setShown(s)} onDelete={() => erase(s)} />
              ))}
            <NewSignatureTile kind={kind} saved={all.length} onOpen={() => setCreating(kind)} />
          </div>
        </section>
      ))}
      {all.length >= MAX_SAVED ? <p className="small muted sig-too-many">{translate('sign.tooMany', { n: MAX_SAVED })}</p> : null}
      {creating ? (
        <CreateSignature
          kind={creating}
          onClose={() => setCreating(null)}
          onSaved={(s) => {
            add(s);
            setCreating(null);
            showToast(translate('signed.saved'));
          }}
        />
      ) : null}
      {shown ? (
        <Modal title={translate(shown.kind === 'initials' ? 'sign.initials' : 'sign.signature')} onClose={() => setShown(null)}>
          <SavedTile s={shown} onPick={() => setShown(null)} onDelete={() => erase(shown)} />
          <p className="small muted">{translate('signed.createdAt', { when: createdWhen(shown.createdAt) })}</p>
        </Modal>
      ) : null}
    </div>
  );
}
