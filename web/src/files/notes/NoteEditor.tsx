import { useEffect, useState } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { byLanguage, errorText } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';
import { Modal } from '../../frame/overlays';
import { notesApi, type DriveFile, type Note, type NoteTag } from '../drive/driveApi';
import { driveFileIcon, driveMaxBytes, driveSize } from '../drive/driveModel';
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
      setError(byLanguage('Escribe un enlace http o https válido.', 'Enter a valid http or https link.'));
      return;
    }
    setError('');
    if (!links.includes(normal) && links.length < noteLimit) setLinks([...links, normal]);
    setLink('');
  };

  const addFiles = async (picked: File[]) => {
    if (pickTooLarge(files.length, picked.length)) {
      setError(byLanguage('Una nota admite hasta 50 archivos.', 'A note supports up to 50 files.'));
      return;
    }
    const identity = clientStore.getSessionIdentity();
    setBusy(true);
    setError('');
    try {
      for (const file of picked) {
        if (file.size < 1 || file.size > driveMaxBytes) {
          setError(byLanguage('Cada archivo debe pesar entre 1 byte y 25 MB.', 'Each file must be between 1 byte and 25 MB.'));
          return;
        }
        const uploaded = await notesApi.upload(file);
        if (clientStore.getSessionIdentity() !== identity) return;
        setFiles((was) => [...was, uploaded]);
      }
    } catch (failure) {
      if (clientStore.getSessionIdentity() === identity) setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const save = async () => {
    const identity = clientStore.getSessionIdentity();
    setSaving(true);
    setError('');
    try {
      const saved = await notesApi.save(note?.id ?? null, { title: title.trim(), body, tags, fileIds: files.map((f) => f.id), links });
      if (clientStore.getSessionIdentity() !== identity) return;
      onSaved(saved);
      onClose();
    } catch (failure) {
      if (clientStore.getSessionIdentity() === identity) setError(errorText(failure));
      setSaving(false);
    }
  };

  const remove = async () => {
    if (!note || !window.confirm(byLanguage('Eliminar esta nota? Los archivos siguen en Mis archivos.', 'Delete this note? Attachments remain in My files.'))) return;
    const identity = clientStore.getSessionIdentity();
    try {
      await notesApi.remove(note.id);
      if (clientStore.getSessionIdentity() !== identity) return;
      onDeleted(note.id);
      onClose();
    } catch (failure) {
      if (clientStore.getSessionIdentity() === identity) setError(errorText(failure));
    }
  };

  const conversations = data?.conversations ?? [];
  const tasks = Object.values(issues);

  return (
    <Modal title={note ? byLanguage('Editar nota privada', 'Edit private note') : byLanguage('Nueva nota privada', 'New private note')} onClose={onClose}>
      <div className="note-editor">
        {error ? (
          <p className="note-error" role="alert">
            {error}
          </p>
        ) : null}
        <label className="field">
          <span>{byLanguage('Título', 'Title')}</span>
          <input className="input note-title" maxLength={200} placeholder={byLanguage('Título de la nota', 'Note title')} value={title} onChange={(event) => setTitle(event.target.value)} />
        </label>
        <label className="field">
          <span>{byLanguage('Texto de la nota', 'Note text')}</span>
          <textarea className="input note-body" rows={6} maxLength={50_000} placeholder={byLanguage('Escribe aquí…', 'Write here…')} value={body} onChange={(event) => setBody(event.target.value)} />
        </label>

        <div className="note-tags">
          {tags.map((tag) => (
            <button key={`${tag.kind}:${tag.id ?? tag.label}`} type="button" className="chip note-tag" title={byLanguage('Quitar etiqueta', 'Remove tag')} onClick={() => setTags(withoutTag(tags, tag))}>
              {tagPrefix(tag)}
              {tag.label} ×
            </button>
          ))}
        </div>
        <div className="row note-tag-tools">
          <input
            className="input note-label"
            maxLength={tagLabelMax}
            placeholder={byLanguage('Etiqueta personal', 'Personal tag')}
            aria-label={byLanguage('Etiqueta personal', 'Personal tag')}
            value={label}
            onChange={(event) => setLabel(event.target.value)}
            onKeyDown={(event) => {
              if (event.key !== 'Enter') return;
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
            aria-label={byLanguage('Etiquetar grupo o chat…', 'Tag a group or chat…')}
            onChange={(event) => {
              const c = conversations.find((x) => x.id === event.target.value);
              if (c && data) setTags(withTag(tags, { kind: 'conversation', id: c.id, label: conversationTitle(data, c) }));
            }}
          >
            <option value="">{byLanguage('Etiquetar grupo o chat…', 'Tag a group or chat…')}</option>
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
            aria-label={byLanguage('Etiquetar tarea…', 'Tag a task…')}
            onChange={(event) => {
              const task = issues[event.target.value];
              if (task) setTags(withTag(tags, { kind: 'issue', id: task.id, label: task.title }));
            }}
          >
            <option value="">{byLanguage('Etiquetar tarea…', 'Tag a task…')}</option>
            {tasks.map((task) => (
              <option key={task.id} value={task.id}>
                {task.title}
              </option>
            ))}
          </select>
        </div>
        <p className="small muted">
          🔒 {byLanguage('Las etiquetas solo organizan tu nota. No se envía ningún mensaje al grupo, chat o tarea.', 'Tags only organize your note. No message is sent to the group, chat or task.')}
        </p>

        <div className="row note-link-tools">
          <input className="input note-link" type="url" placeholder="https://…" value={link} onChange={(event) => setLink(event.target.value)} />
          <button type="button" className="btn note-link-add" disabled={!link.trim() || links.length >= noteLimit} onClick={addLink}>
            🔗 {byLanguage('Añadir enlace', 'Add link')}
          </button>
        </div>
        <ul className="note-links">
          {links.map((url) => (
            <li key={url} className="row">
              <a className="grow ellipsis" href={url} target="_blank" rel="noopener noreferrer">
                {url}
              </a>
              <button type="button" className="icon-btn" aria-label={byLanguage('Quitar enlace', 'Remove link')} onClick={() => setLinks(links.filter((l) => l !== url))}>
                ×
              </button>
            </li>
          ))}
        </ul>

        <button type="button" className="btn note-add-files" disabled={busy || files.length >= noteLimit} onClick={() => pickFiles('any', (picked) => void addFiles(picked))}>
          📎 {byLanguage('Añadir imágenes, documentos o videos', 'Add images, documents or videos')}
        </button>
        <ul className="note-files">
          {files.map((file) => (
            <li key={file.id} className="row note-file">
              <button type="button" className="grow note-file-open" onClick={() => setPreview(file)}>
                {driveFileIcon(file.contentType, file.name)} {file.name} <span className="small muted">{driveSize(file.size)}</span>
              </button>
              <button type="button" className="icon-btn" aria-label={byLanguage('Quitar adjunto', 'Remove attachment')} onClick={() => setFiles(files.filter((f) => f.id !== file.id))}>
                ×
              </button>
            </li>
          ))}
        </ul>

        <div className="row note-actions">
          {note ? (
            <button type="button" className="btn danger note-delete" onClick={() => void remove()}>
              {byLanguage('Eliminar', 'Delete')}
            </button>
          ) : null}
          <span className="grow" />
          <button type="button" className="btn" onClick={onClose}>
            {byLanguage('Cancelar', 'Cancel')}
          </button>
          <button type="button" className="btn primary note-save" disabled={saving || !title.trim()} onClick={() => void save()}>
            {saving ? byLanguage('Guardando…', 'Saving…') : byLanguage('Guardar nota', 'Save note')}
          </button>
        </div>
      </div>
      {preview ? <FilePreview file={preview} onClose={() => setPreview(null)} /> : null}
    </Modal>
  );
}
