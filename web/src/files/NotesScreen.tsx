import { useCallback, useEffect, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { byLanguage, currentLocale, errorText, useLanguage } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { notesApi, type Note } from './drive/driveApi';
import { NoteEditor } from './notes/NoteEditor';
import { noteMatches, tagPrefix } from './notes/notesModel';
import './notes/notes.css';

type View = 'cards' | 'list';

function changedOn(iso: string): string {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '' : new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short', year: 'numeric' }).format(date);
}

function NoteItem({ note, onOpen }: { note: Note; onOpen: () => void }) {
  const counts = [note.files.length ? `📎 ${note.files.length} · ` : '', note.links.length ? `🔗 ${note.links.length} · ` : ''].join('');
  return (
    <li className="note-item">
      <button type="button" className="note-open" onClick={onOpen}>
        <span className="note-item-title">{note.title}</span>
        <span className="note-item-body small">{note.body || byLanguage('Sin texto', 'No text')}</span>
        {note.tags.length ? (
          <span className="note-item-tags small">
            {note.tags.map((tag) => (
              <span key={`${tag.kind}:${tag.id ?? tag.label}`} className="chip">
                {tagPrefix(tag)}
                {tag.label}
              </span>
            ))}
          </span>
        ) : null}
        <span className="note-item-meta small muted">
          {counts}
          {changedOn(note.updatedAt)}
        </span>
      </button>
    </li>
  );
}

/** The page of personal notes. */
export function NotesScreen() {
  useLanguage();
  const [notes, setNotes] = useState<Note[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [search, setSearch] = useState('');
  const [view, setView] = useState<View>('cards');
  const [editing, setEditing] = useState<{ note: Note | null } | null>(null);

  const load = useCallback(async () => {
    const identity = clientStore.getSessionIdentity();
    setLoading(true);
    try {
      const list = await notesApi.list();
      if (clientStore.getSessionIdentity() !== identity) return;
      setNotes(list);
      setError('');
    } catch (failure) {
      if (clientStore.getSessionIdentity() === identity) setError(errorText(failure));
    } finally {
      setLoading(false);
    }
  }, []);

  useEffect(() => {
    void load();
    const onFocus = () => void load();
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [load]);

  const shown = notes.filter((note) => noteMatches(note, search, currentLocale()));
  const saved = (note: Note) => setNotes((was) => [note, ...was.filter((n) => n.id !== note.id)]);
  const deleted = (id: string) => setNotes((was) => was.filter((n) => n.id !== id));

  return (
    <ScreenPage
      title={byLanguage('Mis notas', 'My notes')}
      actions={
        <button type="button" className="btn primary notes-new" onClick={() => setEditing({ note: null })}>
          ＋ {byLanguage('Nueva nota', 'New note')}
        </button>
      }
    >
      <p className="small muted notes-privacy">
        🔒 {byLanguage('Solo tú puedes verlas. Etiquetar un grupo, chat o tarea no publica mensajes allí.', 'Only you can see them. Tagging a group, chat or task does not post messages there.')}
      </p>
      <div className="row notes-tools">
        <input
          className="input grow notes-search"
          type="search"
          placeholder={byLanguage('Buscar notas o etiquetas', 'Search notes or tags')}
          aria-label={byLanguage('Buscar notas o etiquetas', 'Search notes or tags')}
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <div className="notes-view" role="group" aria-label={byLanguage('Vista', 'View')}>
          <button type="button" className="btn" aria-pressed={view === 'cards'} onClick={() => setView('cards')}>
            ▦ {byLanguage('Tarjetas', 'Cards')}
          </button>
          <button type="button" className="btn" aria-pressed={view === 'list'} onClick={() => setView('list')}>
            ☷ {byLanguage('Lista', 'List')}
          </button>
        </div>
      </div>
      {error ? (
        <p className="notes-error" role="alert">
          {error}{' '}
          <button type="button" className="link-btn" onClick={() => void load()}>
            {byLanguage('Reintentar', 'Retry')}
          </button>
        </p>
      ) : null}
      {loading && notes.length === 0 ? <p className="muted">{byLanguage('Cargando notas…', 'Loading notes…')}</p> : null}
      {!loading && shown.length === 0 ? <p className="empty">{byLanguage('Crea una nota para guardar ideas, documentos y enlaces privados.', 'Create a note to save private ideas, documents and links.')}</p> : null}
      <ul className={`notes-list notes-as-${view}`}>
        {shown.map((note) => (
          <NoteItem key={note.id} note={note} onOpen={() => setEditing({ note })} />
        ))}
      </ul>
      {editing ? <NoteEditor note={editing.note} onSaved={saved} onDeleted={deleted} onClose={() => setEditing(null)} /> : null}
    </ScreenPage>
  );
}
