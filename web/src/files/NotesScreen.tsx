import { useCallback, useEffect, useState } from 'react';
import { translate, currentLocale, errorText, useLanguage } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { notesApi, type Note } from './drive/driveApi';
import { NoteEditor } from './notes/NoteEditor';
import { noteMatches, tagPrefix } from './notes/notesModel';
import './notes/notes.css';
import { sessionGuard } from '../frame/kit';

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
        <span className="note-item-body small">{note.body || translate('notes.noText')}</span>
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
    const sameSession = sessionGuard();
    setLoading(true);
    try {
      const list = await notesApi.list();
      if (!sameSession()) return;
      setNotes(list);
      setError('');
    } catch (failure) {
      if (sameSession()) setError(errorText(failure));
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
      title={translate('notes.myNotes')}
      actions={
        <button type="button" className="btn primary notes-new" onClick={() => setEditing({ note: null })}>
          ＋ {translate('notes.newNote')}
        </button>
      }
    >
      <p className="small muted notes-privacy">
        🔒 {translate('notes.onlyCanSee')}
      </p>
      <div className="row notes-tools">
        <input
          className="input grow notes-search"
          type="search"
          placeholder={translate('notes.searchNotesTags')}
          aria-label={translate('notes.searchNotesTags')}
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <div className="notes-view" role="group" aria-label={translate('notes.view')}>
          <button type="button" className="btn" aria-pressed={view === 'cards'} onClick={() => setView('cards')}>
            ▦ {translate('notes.cards')}
          </button>
          <button type="button" className="btn" aria-pressed={view === 'list'} onClick={() => setView('list')}>
            ☷ {translate('notes.list')}
          </button>
        </div>
      </div>
      {error ? (
        <p className="notes-error" role="alert">
          {error}{' '}
          <button type="button" className="link-btn" onClick={() => void load()}>
            {translate('notes.retry')}
          </button>
        </p>
      ) : null}
      {loading && notes.length === 0 ? <p className="muted">{translate('notes.loadingNotes')}</p> : null}
      {!loading && shown.length === 0 ? <p className="empty">{translate('notes.createNoteSave')}</p> : null}
      <ul className={`notes-list notes-as-${view}`}>
        {shown.map((note) => (
          <NoteItem key={note.id} note={note} onOpen={() => setEditing({ note })} />
        ))}
      </ul>
      {editing ? <NoteEditor note={editing.note} onSaved={saved} onDeleted={deleted} onClose={() => setEditing(null)} /> : null}
    </ScreenPage>
  );
}
