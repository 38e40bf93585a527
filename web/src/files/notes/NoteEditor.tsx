import { useEffect, useState } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { translate, errorText } from '../../frame/i18n';
import { conversationTitle, fileSize, isSubmitEnter, sessionGuard } from '../../frame/kit';
import { Modal } from '../../frame/overlays';
import { notesApi, type DriveFile, type Note, type NoteTag } from '../drive/driveApi';
import { driveFileIcon, driveMaxBytes } from '../drive/driveModel';
import { pickFiles } from '../pickFiles';
import { noteLimit, pickTooLarge, tagLabelMax, tagPrefix, webLink, withoutTag, withTag } from './notesModel';
import { FilePreview } from './FilePreview';

interface NoteEditorProps {
  note: Note | null;
  onSaved: (note: Note) => void;
  onDeleted: (id: string) => void;
  onClose: () => void;
}

/** A private note: its title, text, personal tags, links and files of the personal drive. */
export function NoteEditor({ note, onSaved, onDeleted, onClose }: NoteEditorProps) {
  const data = useClientStore((state) => state.data);
  const issues = useClientStore((state) => state.issues);
  const [title, setTitle] = useState(note?.title ?? '');
  const [body, setBody] = useState(note?.body ?? '');
  const [tags, setTags] = useState<NoteTag[]>(note?.tags ?? []);
  const [label, setLabel] = useState('');
  const [links, setLinks] = useState<string[]>(note?.links ?? []);
  const [link, setLink] = useState('');
  const [files, setFiles] = useState<DriveFile[]>(note?.files ?? []);
  const [busy, setBusy] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');
  const [preview, setPreview] = useState<DriveFile | null>(null);

  useEffect(() => {
    clientStore.loadIssues().catch(() => undefined);
  }, []);

  const addLabel = () => {
    if (!label.trim()) return;
    setTags(withTag(tags, { kind: 'label', label }));
    setLabel('');
  };

  const addLink = () => {
    const normal = webLink(link);
    if (!normal) {
      setError(translate('notes.enterValidHttp'));
      return;
    }
    setError('');
    if (!links.includes(normal) && links.length < noteLimit) setLinks([...links, normal]);
    setLink('');
  };

  const addFiles = async (picked: File[]) => {
    if (pickTooLarge(files.length, picked.length)) {
      setError(translate('notes.noteSupportsUp'));
      return;
    }
    const sameSession = sessionGuard();
    setBusy(true);
    setError('');
    try {
      for (const file of picked) {
        if (file.size < 1 || file.size > driveMaxBytes) {
          setError(translate('notes.eachFileMust'));
          return;
        }
        const uploaded = await notesApi.upload(file);
        if (!sameSession()) return;
        setFiles((was) => [...was, uploaded]);
      }
    } catch (failure) {
      if (sameSession()) setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const save = async () => {
    // A file still uploading would be left out of the note and alone in the drive.
    if (busy) return;
    const sameSession = sessionGuard();
    setSaving(true);
    setError('');
    try {
      const saved = await notesApi.save(note?.id ?? null, { title: title.trim(), body, tags, fileIds: files.map((f) => f.id), links });
      if (!sameSession()) return;
      onSaved(saved);
      onClose();
    } catch (failure) {
      if (sameSession()) setError(errorText(failure));
      setSaving(false);
    }
  };

  const remove = async () => {
    if (!note || !window.confirm(translate('notes.deleteNoteAttachments'))) return;
    const sameSession = sessionGuard();
    try {
      await notesApi.remove(note.id);
      if (!sameSession()) return;
      onDeleted(note.id);
      onClose();
    } catch (failure) {
      if (sameSession()) setError(errorText(failure));
    }
  };

  const conversations = data?.conversations ?? [];
  const tasks = Object.values(issues);

  return (
    <Modal title={note ? translate('notes.editPrivateNote') : translate('notes.newPrivateNote')} onClose={onClose}>
      <div className="note-editor">
        {error ? (
          <p className="note-error" role="alert">
            {error}
          </p>
        ) : null}
        <label className="field">
          <span>{translate('notes.title')}</span>
          <input className="input note-title" autoFocus maxLength={200} placeholder={translate('notes.noteTitle')} value={title} onChange={(event) => setTitle(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('notes.noteText')}</span>
          <textarea className="input note-body" rows={6} maxLength={50_000} placeholder={translate('notes.writeHere')} value={body} onChange={(event) => setBody(event.target.value)} />
        </label>

        <div className="note-tags">
          {tags.map((tag) => (
            <button key={`${tag.kind}:${tag.id ?? tag.label}`} type="button" className="chip note-tag" title={translate('notes.removeTag')} onClick={() => setTags(withoutTag(tags, tag))}>
              {tagPrefix(tag)}
              {tag.label} ×
            </button>
          ))}
        </div>
        <div className="row note-tag-tools">
          <input
            className="input note-label"
            maxLength={tagLabelMax}
            placeholder={translate('notes.personalTag')}
            aria-label={translate('notes.personalTag')}
            value={label}
            onChange={(event) => setLabel(event.target.value)}
            onKeyDown={(event) => {
              if (!isSubmitEnter(event)) return;
              event.preventDefault();
              addLabel();
            }}
          />
          <button type="button" className="btn note-label-add" disabled={!label.trim() || tags.length >= noteLimit} onClick={addLabel}>
            ＋
          </button>
          <select
            className="input note-pick-chat"
            value=""
            aria-label={translate('notes.tagGroupChat')}
            onChange={(event) => {
              const c = conversations.find((x) => x.id === event.target.value);
              if (c && data) setTags(withTag(tags, { kind: 'conversation', id: c.id, label: conversationTitle(data, c) }));
            }}
          >
            <option value="">{translate('notes.tagGroupChat')}</option>
            {data
              ? conversations.map((c) => (
                  <option key={c.id} value={c.id}>
                    {conversationTitle(data, c)}
                  </option>
                ))
              : null}
          </select>
          <select
            className="input note-pick-task"
            value=""
            aria-label={translate('notes.tagTask')}
            onChange={(event) => {
              const task = issues[event.target.value];
              if (task) setTags(withTag(tags, { kind: 'issue', id: task.id, label: task.title }));
            }}
          >
            <option value="">{translate('notes.tagTask')}</option>
            {tasks.map((task) => (
              <option key={task.id} value={task.id}>
                {task.title}
              </option>
            ))}
          </select>
        </div>
        <p className="small muted">
          🔒 {translate('notes.tagsOnlyOrganize')}
        </p>

        <div className="row note-link-tools">
          <input className="input note-link" type="url" placeholder="https://…" value={link} onChange={(event) => setLink(event.target.value)} />
          <button type="button" className="btn note-link-add" disabled={!link.trim() || links.length >= noteLimit} onClick={addLink}>
            🔗 {translate('notes.addLink')}
          </button>
        </div>
        <ul className="note-links">
          {links.map((url) => (
            <li key={url} className="row">
              <a className="grow ellipsis" href={url} target="_blank" rel="noopener noreferrer">
                {url}
              </a>
              <button type="button" className="icon-btn" aria-label={translate('notes.removeLink')} onClick={() => setLinks(links.filter((l) => l !== url))}>
                ×
              </button>
            </li>
          ))}
        </ul>

        <button type="button" className="btn note-add-files" disabled={busy || saving || files.length >= noteLimit} onClick={() => pickFiles('any', (picked) => void addFiles(picked))}>
          📎 {translate('notes.addImagesDocuments')}
        </button>
        <ul className="note-files">
          {files.map((file) => (
            <li key={file.id} className="row note-file">
              <button type="button" className="grow note-file-open" onClick={() => setPreview(file)}>
                {driveFileIcon(file.contentType, file.name)} {file.name} <span className="small muted">{fileSize(file.size)}</span>
              </button>
              <button type="button" className="icon-btn" aria-label={translate('notes.removeAttachment')} onClick={() => setFiles(files.filter((f) => f.id !== file.id))}>
                ×
              </button>
            </li>
          ))}
        </ul>

        <div className="row note-actions">
          {note ? (
            <button type="button" className="btn danger note-delete" onClick={() => void remove()}>
              {translate('notes.delete')}
            </button>
          ) : null}
          <span className="grow" />
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="button" className="btn primary note-save" disabled={saving || busy || !title.trim()} onClick={() => void save()}>
            {saving ? translate('notes.saving') : translate('notes.saveNote')}
          </button>
        </div>
      </div>
      {preview ? <FilePreview file={preview} onClose={() => setPreview(null)} /> : null}
    </Modal>
  );
}
