// "Tu perfil": the user's own public details and photo.
import { useEffect, useState } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../i18n';
import { meAsPerson, orgById, PersonAvatar } from '../kit';
import { Modal, openOverlay, showToast } from '../overlays';
import { navigate } from '../router';
import { PhotoEditor } from './PhotoEditor';
import { pickImageFile } from './pickImageFile';
import { canSaveProfile, nameTooShort, profileBody, profileMaxLengths, profileValuesOf, type ProfileField, type ProfileValues } from './profileForm';
import './person.css';

type Busy = 'photo' | 'save' | null;

/** A local address of the photo uploaded in this dialog, released when replaced or when the dialog closes. */
function useLocalPhoto(): [string | null, (image: Blob | null) => void] {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => () => {
    if (url) URL.revokeObjectURL(url);
  }, [url]);
  return [url, (image) => setUrl(image ? URL.createObjectURL(image) : null)];
}

export function ProfileEditor({ onClose }: { onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [values, setValues] = useState<ProfileValues | null>(() => (data ? profileValuesOf(data.me) : null));
  const [busy, setBusy] = useState<Busy>(null);
  const [error, setError] = useState<string | null>(null);
  const [localPhoto, setLocalPhoto] = useLocalPhoto();
  const [pending, setPending] = useState<File | null>(null);
  if (!data || !values) return null;
  const { me } = data;
  const org = orgById(data, me.primaryOrgId);
  const hasPhoto = Boolean(localPhoto || me.avatarUrl);

  const choose = async () => {
    const file = await pickImageFile();
    if (!file) return;
    setError(null);
    if (!file.type.startsWith('image/')) return setError(translate('photo.invalid'));
    setPending(file);
  };

  const upload = async (image: Blob) => {
    setBusy('photo');
    try {
      await clientStore.request('/me/avatar', { method: 'POST', body: image, headers: { 'content-type': image.type || 'image/jpeg' } });
      await clientStore.loadBootstrap();
      setLocalPhoto(image);
    } finally {
      setBusy(null);
    }
  };

  const remove = async () => {
    if (!window.confirm(translate('photo.removeConfirm'))) return;
    setBusy('photo');
    setError(null);
    try {
      await clientStore.request('/me/avatar', { method: 'DELETE' });
      setLocalPhoto(null);
      await clientStore.loadBootstrap();
      showToast(translate('photo.removed'));
    } catch (err) {
      setError(errorText(err));
    } finally {
      setBusy(null);
    }
  };

  const save = async () => {
    setBusy('save');
    setError(null);
    try {
      await clientStore.request('/me', { method: 'PATCH', json: profileBody(values) });
      await clientStore.loadBootstrap();
      showToast(translate('profile.saved'));
      onClose();
    } catch (err) {
      setError(errorText(err));
      setBusy(null);
    }
  };

  // Nothing closes while a photo is being uploaded or removed; while the cropper is open, Escape
  // is the cropper's and the rest of this dialog lies under the cropper's backdrop.
  const requestClose = () => {
    if (busy === 'photo') return;
    onClose();
  };

  const field = (name: ProfileField, label: string, extra: { placeholder?: string; type?: string; autoFocus?: boolean } = {}) => (
    <label className="field">
      <span>{label}</span>
      {name === 'bio' ? (
        <textarea
          className="input"
          rows={3}
          maxLength={profileMaxLengths.bio}
          value={values.bio}
          onChange={(event) => setValues({ ...values, bio: event.target.value })}
        />
      ) : (
        <input
          className="input"
          type={extra.type ?? 'text'}
          maxLength={profileMaxLengths[name]}
          placeholder={extra.placeholder}
          autoFocus={extra.autoFocus}
          value={values[name]}
          onChange={(event) => setValues({ ...values, [name]: event.target.value })}
        />
      )}
    </label>
  );

  const photoLabel = busy === 'photo' ? 'common.wait' : hasPhoto ? 'profile.changePhoto' : 'profile.addPhoto';
  return (
    <Modal title={translate('profile.title')} onClose={requestClose}>
      <div className="profile-photo row">
        <button
          type="button"
          className="profile-photo-btn"
          title={translate('photo.tapToChange')}
          aria-label={translate('photo.choose')}
          disabled={busy !== null}
          onClick={() => void choose()}
        >
          {localPhoto ? <img src={localPhoto} alt="" width={88} height={88} /> : <PersonAvatar person={meAsPerson(data)} size={88} />}
        </button>
        <div className="grow">
          <div className="row">
            <button type="button" className="btn small" disabled={busy !== null} onClick={() => void choose()}>
              {`📷 ${translate(photoLabel)}`}
            </button>
            {hasPhoto ? (
              <button type="button" className="btn small ghost" disabled={busy !== null} onClick={() => void remove()}>
                {translate('profile.removePhoto')}
              </button>
            ) : null}
          </div>
          <p className="hint">{translate('profile.photoHint')}</p>
        </div>
      </div>
      {field('name', translate('auth.name'), { autoFocus: true })}
      {nameTooShort(values) ? (
        <p className="hint profile-name-short" role="status">
          {translate('profile.nameShort')}
        </p>
      ) : null}
      {field('title', translate('profile.jobTitle'), { placeholder: translate('profile.jobTitlePh') })}
      {field('area', translate('profile.area'), { placeholder: translate('profile.areaPh') })}
      {field('phone', translate('personCard.phone'), { type: 'tel' })}
      {field('company', translate('personCard.company'), { placeholder: org?.name })}
      {field('bio', translate('personCard.aboutMe'))}
      <p className="hint">
        {translate('personCard.theseDetailsCan')}
      </p>
      <p className="muted small">{[me.email, org?.name].filter(Boolean).join(' · ')}</p>
      <button
        type="button"
        className="link-btn profile-signed"
        onClick={() => {
          onClose();
          navigate('/firmas');
        }}
      >
        {`✍️ ${translate('profile.signed')} ›`}
      </button>
      {error ? (
        <p className="error" role="alert">
          {error}
        </p>
      ) : null}
      {pending ? <PhotoEditor file={pending} title={translate('photo.cropTitle')} onSave={upload} onClose={() => setPending(null)} /> : null}
      <div className="row">
        <span className="grow" />
        <button type="button" className="btn" onClick={requestClose}>
          {translate('common.close')}
        </button>
        <button type="button" className="btn primary" disabled={!canSaveProfile(values, me, busy !== null)} onClick={() => void save()}>
          {translate('profile.save')}
        </button>
      </div>
    </Modal>
  );
}

export function showProfileEditor(): void {
  openOverlay((close) => <ProfileEditor onClose={close} />);
}
