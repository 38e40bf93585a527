import { useState } from 'react';
import { errorText, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import { driveApi, type DocumentFormat, type Visibility } from './driveApi';
import { driveText } from './driveModel';

interface DocumentDialogProps {
  scope: string;
  folderId: string | null;
  visibility: Visibility;
  onCreated: () => void;
  onClose: () => void;
}

const FORMATS: [DocumentFormat, string][] = [
  ['docx', 'Word (.docx)'],
  ['xlsx', 'Excel (.xlsx)'],
  ['pdf', 'PDF (.pdf)'],
  ['pptx', 'PowerPoint (.pptx)'],
];

/** A Word, Excel, PDF or PowerPoint file made by the service from the text written here. */
export function DocumentDialog({ scope, folderId, visibility: initialVisibility, onCreated, onClose }: DocumentDialogProps) {
  const personal = scope === 'me';
  const [name, setName] = useState('');
  const [format, setFormat] = useState<DocumentFormat>('docx');
  const [content, setContent] = useState('');
  const [visibility, setVisibility] = useState<Visibility>(initialVisibility);
  const [saving, setSaving] = useState(false);
  const hint = format === 'xlsx' ? driveText('sheetHint') : format === 'pptx' ? driveText('slideHint') : driveText('docHint');

  const save = async () => {
    setSaving(true);
    try {
      await driveApi.create(scope, { folderId, visibility: personal ? 'private' : visibility, name: name.trim(), format, content });
      showToast(driveText('created'));
      onCreated();
      onClose();
    } catch (error) {
      showToast(errorText(error));
      setSaving(false);
    }
  };

  return (
    <Modal title={driveText('create')} onClose={onClose}>
      <form
        className="drive-document"
        onSubmit={(event) => {
          event.preventDefault();
          if (name.trim()) void save();
        }}
      >
        <label className="field">
          <span>{driveText('name')}</span>
          <input className="input" required maxLength={110} value={name} onChange={(event) => setName(event.target.value)} />
        </label>
        <label className="field">
          <span>{driveText('format')}</span>
          <select className="input" value={format} onChange={(event) => setFormat(event.target.value as DocumentFormat)}>
            {FORMATS.map(([value, label]) => (
              <option key={value} value={value}>
                {label}
              </option>
            ))}
          </select>
        </label>
        <label className="field">
          <span>{driveText('content')}</span>
          <textarea className="input" rows={8} maxLength={100_000} value={content} onChange={(event) => setContent(event.target.value)} />
        </label>
        <p className="small muted drive-document-hint">{hint}</p>
        {personal ? null : (
          <label className="field">
            <span>{driveText('privacy')}</span>
            <select className="input" value={visibility} onChange={(event) => setVisibility(event.target.value as Visibility)}>
              <option value="private">🔒 {driveText('private')}</option>
              <option value="shared">👥 {driveText('shared')}</option>
            </select>
          </label>
        )}
        <div className="row drive-dialog-actions">
          <button type="submit" className="btn primary" disabled={saving || !name.trim()}>
            {saving ? translate('common.loading') : driveText('save')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
