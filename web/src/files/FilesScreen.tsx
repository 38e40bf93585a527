import { useCallback, useEffect, useRef, useState, type DragEvent, type MouseEvent } from 'react';
import type { Bootstrap } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, fileSize, personById, sessionGuard } from '../frame/kit';
import { contextMenuProps, openContextMenu, showToast, type MenuItem } from '../frame/overlays';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { DocumentDialog } from './drive/DocumentDialog';
import { driveApi, type DriveTree, type Visibility } from './drive/driveApi';
import { childCount, driveFileIcon, driveText, folderPath, initialScope, listing, mayManage, uploadable, uploadDate, type Row } from './drive/driveModel';
import { MoveDialog } from './drive/MoveDialog';
import { openHandedOutAddress } from './drive/openAddress';
import { pickFiles } from './pickFiles';
import './drive/drive.css';

interface Root {
  key: string;
  name: string;
  icon: string;
  heading?: string;
}

function rootsOf(data: Bootstrap | null): Root[] {
  const roots: Root[] = [{ key: 'me', name: translate('files.mine'), icon: '🔒' }];
  if (!data) return roots;
  (data.workspaces ?? []).forEach((w, i) => roots.push({ key: w.id, name: w.name, icon: '▦', heading: i === 0 ? driveText('spaces') : undefined }));
  data.conversations
    .filter((c) => c.memberIds?.includes(data.me.id))
    .forEach((c, i) => roots.push({ key: `chat:${c.id}`, name: conversationTitle(data, c), icon: '💬', heading: i === 0 ? driveText('chats') : undefined }));
  return roots;
}

type Dialog = { kind: 'move'; row: Row } | { kind: 'create' } | null;

const hasFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes('Files');

/** The drive: the user's files, or those of the conversation or workspace named in the query. */
export function FilesScreen({ initialConversationId }: { initialConversationId?: string }) {
  useLanguage();
  const data = useClientStore((state) => state.data);
  const revision = useClientStore((state) => state.driveRevision);
  const me = data?.me.id ?? '';
  const [scope, setScope] = useState(() => initialScope(initialConversationId, location.search));
  const [folder, setFolder] = useState<string | null>(null);
  const [trees, setTrees] = useState<Record<string, DriveTree>>({});
  // Scope keys stand for the roots, "<scope>/<folder id>" for folders inside them.
  const [expanded, setExpanded] = useState<Set<string>>(() => new Set(['me']));
  const [search, setSearch] = useState('');
  const [privacy, setPrivacy] = useState<Visibility>('private');
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);
  const [dropping, setDropping] = useState(false);
  const [dialog, setDialog] = useState<Dialog>(null);
  const loading = useRef(new Set<string>());

  const load = useCallback(async (key: string) => {
    const sameSession = sessionGuard();
    loading.current.add(key);
    try {
      const tree = await driveApi.tree(key);
      if (sameSession()) setTrees((was) => ({ ...was, [key]: tree }));
    } catch (error) {
      if (sameSession()) showToast(errorText(error));
    } finally {
      loading.current.delete(key);
    }
  }, []);

  const openScope = useCallback((key: string, folderId: string | null = null) => {
    setScope(key);
    setFolder(folderId);
    setSearch('');
    setExpanded((was) => new Set(was).add(key));
  }, []);

  // Back and forward name another scope through the query; the screen starts over at its root.
  useEffect(() => {
    const onPop = () => openScope(initialScope(undefined, location.search));
    window.addEventListener('popstate', onPop);
    return () => window.removeEventListener('popstate', onPop);
  }, [openScope]);

  useEffect(() => {
    if (initialConversationId) openScope(`chat:${initialConversationId}`);
  }, [initialConversationId, openScope]);

  const expandedRef = useRef(expanded);
  expandedRef.current = expanded;
  const scopeRef = useRef(scope);
  scopeRef.current = scope;
  useEffect(() => {
    const roots = [...expandedRef.current].filter((key) => !key.includes('/'));
    for (const key of new Set([scopeRef.current, ...roots])) void load(key);
  }, [revision, load]);

  useEffect(() => {
    if (!trees[scope] && !loading.current.has(scope)) void load(scope);
  }, [scope, trees, load]);

  const tree = trees[scope];
  useEffect(() => {
    if (tree && folder && !tree.folders.some((f) => f.id === folder)) setFolder(null);
  }, [tree, folder]);

  const roots = rootsOf(data);
  const scopeName = roots.find((r) => r.key === scope)?.name ?? translate('files.mine');
  const personal = scope === 'me';
  const canUpload = Boolean(tree?.canUpload);
  const path = tree ? folderPath(tree, folder) : [];
  const rows = tree ? listing(tree, folder, search, scopeName) : [];
  const reload = () => void load(scope);

  const openFolder = (key: string, folderId: string | null) => {
    openScope(key, folderId);
    const within = trees[key];
    if (within && folderId) setExpanded((was) => new Set([...was, ...folderPath(within, folderId).map((f) => `${key}/${f.id}`)]));
  };

  const toggle = (key: string) => {
    setExpanded((was) => {
      const next = new Set(was);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
    if (!key.includes('/') && !trees[key] && !loading.current.has(key)) void load(key);
  };

  const run = async (change: () => Promise<unknown>, done?: string) => {
    try {
      await change();
      if (done) showToast(done);
    } catch (error) {
      showToast(errorText(error));
    }
    reload();
  };

  const openFile = (id: string) => {
    void openHandedOutAddress(() => driveApi.link(id)).catch((error: unknown) => showToast(errorText(error)));
  };

  const upload = async (files: File[]) => {
    if (!canUpload || progress) return;
    const { kept, leftOut } = uploadable(files);
    if (leftOut) showToast(translate('files.tooBig'));
    if (!kept.length) return;
    const sameSession = sessionGuard();
    const visibility: Visibility = personal ? 'private' : privacy;
    let sent = 0;
    setProgress({ done: 0, total: kept.length });
    for (const [i, file] of kept.entries()) {
      try {
        await driveApi.upload(scope, folder, visibility, file);
        sent += 1;
      } catch (error) {
        if (sameSession()) showToast(`${file.name}: ${errorText(error)}`);
      }
      if (!sameSession()) return;
      setProgress({ done: i + 1, total: kept.length });
    }
    setProgress(null);
    if (sent) showToast(translate('files.uploaded', { n: sent }));
    reload();
  };

  const newFolder = async () => {
    const name = window.prompt(translate('files.folderName'))?.trim();
    if (!name) return;
    try {
      const made = await driveApi.mkdir(scope, folder, name);
      await load(scope);
      openFolder(scope, made.id);
    } catch (error) {
      showToast(errorText(error));
    }
  };

  const rename = (row: Row) => {
    const name = window.prompt(translate('files.newName'), row.item.name)?.trim();
    if (!name || name === row.item.name) return;
    void run(() => (row.kind === 'folder' ? driveApi.patchFolder(row.item.id, { name }) : driveApi.patchFile(row.item.id, { name })));
  };

  const remove = (row: Row) => {
    const question = translate(row.kind === 'folder' ? 'files.deleteFolderConfirm' : 'files.deleteFileConfirm', { name: row.item.name });
    if (!window.confirm(question)) return;
    void run(() => (row.kind === 'folder' ? driveApi.rmFolder(row.item.id) : driveApi.rmFile(row.item.id)));
  };

  const menuOf = (row: Row): MenuItem[] => {
    if (!tree) return [];
    const manage = !mayManage(tree, row.item, me);
    const common: MenuItem[] = [
      { icon: '✎', label: translate('files.rename'), disabled: manage, onSelect: () => rename(row) },
      { icon: '↦', label: translate('files.move'), disabled: manage, onSelect: () => setDialog({ kind: 'move', row }) },
    ];
    const remover: MenuItem = { icon: '🗑', label: translate('files.delete'), danger: true, disabled: manage, onSelect: () => remove(row) };
    if (row.kind === 'folder') {
      return [{ icon: '📂', label: translate('files.open'), onSelect: () => openFolder(scope, row.item.id) }, ...common, { divider: true }, remover];
    }
    const file = row.item;
    const privacyItem: MenuItem[] = personal
      ? []
      : [
          file.visibility === 'private'
            ? { icon: '👥', label: driveText('makeShared'), disabled: file.createdBy !== me, onSelect: () => void run(() => driveApi.patchFile(file.id, { visibility: 'shared' }), driveText('changed')) }
            : { icon: '🔒', label: driveText('makePrivate'), disabled: file.createdBy !== me, onSelect: () => void run(() => driveApi.patchFile(file.id, { visibility: 'private' }), driveText('changed')) },
        ];
    return [{ icon: '⤓', label: translate('files.download'), onSelect: () => openFile(file.id) }, ...common, ...privacyItem, { divider: true }, remover];
  };

  const menuButton = (row: Row) => (
    <button
      type="button"
      className="icon-btn drive-row-menu"
      aria-label="⋯"
      onClick={(event: MouseEvent) => {
        event.stopPropagation();
        openContextMenu(event.clientX, event.clientY, menuOf(row));
      }}
    >
      ⋯
    </button>
  );

  const countText = (n: number) => (n === 0 ? translate('files.item0') : n === 1 ? translate('files.item1') : translate('files.items', { n }));

  const renderRow = (row: Row) => {
    if (row.kind === 'folder') {
      return (
        <li key={`d-${row.item.id}`} className="drive-row drive-folder" {...contextMenuProps(() => menuOf(row))}>
          <button type="button" className="drive-row-main" onClick={() => openFolder(scope, row.item.id)} onDoubleClick={() => openFolder(scope, row.item.id)}>
            <span className="drive-icon" aria-hidden="true">
              📁
            </span>
            <span className="drive-name">{row.item.name}</span>
            <span className="drive-meta small muted">
              {tree ? countText(childCount(tree, row.item.id)) : ''}
              {row.where ?? ''}
            </span>
          </button>
          {menuButton(row)}
        </li>
      );
    }
    const file = row.item;
    const isPrivate = personal || file.visibility === 'private';
    const badge = isPrivate ? `🔒 ${driveText('privateBadge')}` : `👥 ${driveText('sharedBadge')}`;
    const uploader = data ? (personById(data, file.createdBy)?.name ?? '') : '';
    return (
      <li key={`f-${file.id}`} className="drive-row drive-file" {...contextMenuProps(() => menuOf(row))}>
        <button type="button" className="drive-row-main" title={file.name} onClick={() => openFile(file.id)}>
          <span className="drive-icon" aria-hidden="true">
            {driveFileIcon(file.contentType, file.name)}
          </span>
          <span className="drive-name">{file.name}</span>
          <span className="drive-meta small muted">
            {[badge, fileSize(file.size), uploader, uploadDate(file.createdAt)].join(' · ')}
            {row.where ?? ''}
          </span>
        </button>
        {menuButton(row)}
      </li>
    );
  };

  const folderBranch = (key: string, parentId: string | null, depth: number) => {
    const within = trees[key];
    if (!within) return <li className="drive-tree-loading muted">…</li>;
    return within.folders
      .filter((f) => f.parentId === parentId)
      .map((f) => {
        const nodeKey = `${key}/${f.id}`;
        const hasChildren = within.folders.some((child) => child.parentId === f.id);
        return (
          <li key={f.id}>
            <div className={`drive-tree-row${scope === key && folder === f.id ? ' on' : ''}`} style={{ paddingInlineStart: depth * 14 }}>
              {hasChildren ? (
                <button type="button" className="icon-btn drive-toggle" aria-label={translate(expanded.has(nodeKey) ? 'files.collapse' : 'files.expand')} onClick={() => toggle(nodeKey)}>
                  {expanded.has(nodeKey) ? '▾' : '▸'}
                </button>
              ) : (
                <span className="drive-toggle" />
              )}
              <button type="button" className="drive-tree-name" onClick={() => openFolder(key, f.id)}>
                📁 {f.name}
              </button>
            </div>
            {expanded.has(nodeKey) ? <ul className="drive-tree-list">{folderBranch(key, f.id, depth + 1)}</ul> : null}
          </li>
        );
      });
  };

  const dropName = path.length ? path[path.length - 1]!.name : scopeName;
  const searching = search.trim() !== '';

  return (
    <ScreenPage title={translate('files.title')}>
      <p className="small muted drive-intro">{translate('files.intro')}</p>
      <div className="drive">
        <nav className="drive-tree" aria-label={translate('files.tree')}>
          <ul className="drive-tree-list">
            {roots.map((root) => (
              <li key={root.key} className="drive-root">
                {root.heading ? <h4 className="drive-tree-heading small muted">{root.heading}</h4> : null}
                <div className={`drive-tree-row${scope === root.key && folder === null ? ' on' : ''}`}>
                  <button type="button" className="icon-btn drive-toggle" aria-label={translate(expanded.has(root.key) ? 'files.collapse' : 'files.expand')} onClick={() => toggle(root.key)}>
                    {expanded.has(root.key) ? '▾' : '▸'}
                  </button>
                  <button type="button" className="drive-tree-name" onClick={() => openFolder(root.key, null)}>
                    {root.icon} {root.name}
                  </button>
                </div>
                {expanded.has(root.key) ? <ul className="drive-tree-list">{folderBranch(root.key, null, 1)}</ul> : null}
              </li>
            ))}
          </ul>
        </nav>
        <section className="drive-main">
          <ol className="drive-crumbs">
            <li>
              <button type="button" className="link-btn" aria-current={folder === null ? 'location' : undefined} onClick={() => openFolder(scope, null)}>
                {scopeName}
              </button>
            </li>
            {path.map((f) => (
              <li key={f.id}>
                <button type="button" className="link-btn" aria-current={folder === f.id ? 'location' : undefined} onClick={() => openFolder(scope, f.id)}>
                  {f.name}
                </button>
              </li>
            ))}
          </ol>
          <div className="drive-tools row">
            <button type="button" className="btn drive-new-folder" disabled={!canUpload} onClick={() => void newFolder()}>
              📁 {translate('files.newFolder')}
            </button>
            <button type="button" className="btn drive-create" disabled={!canUpload} title={driveText('exportHint')} onClick={() => setDialog({ kind: 'create' })}>
              📝 {driveText('create')}
            </button>
            <button type="button" className="btn primary drive-upload" disabled={!canUpload || progress !== null} onClick={() => pickFiles('any', (files) => void upload(files))}>
              ⤒ {translate('files.upload')}
            </button>
            <select
              className="input drive-privacy"
              aria-label={driveText('privacy')}
              value={personal ? 'private' : privacy}
              disabled={personal}
              onChange={(event) => setPrivacy(event.target.value as Visibility)}
            >
              <option value="private">🔒 {driveText('private')}</option>
              <option value="shared">👥 {driveText('shared')}</option>
            </select>
            <input className="input drive-search" type="search" placeholder={translate('files.search')} aria-label={translate('files.search')} value={search} onChange={(event) => setSearch(event.target.value)} />
          </div>
          <p className="small muted drive-privacy-hint">{personal ? driveText('personal') : driveText('audience')}</p>
          {tree && !tree.canUpload ? <p className="small drive-no-upload">{driveText('noUpload')}</p> : null}
          {progress ? (
            <div className="drive-progress">
              <progress max={progress.total} value={progress.done} />
              <span className="small">{translate('files.uploading', progress)}</span>
            </div>
          ) : null}
          <div
            className="drive-listing"
            onDragOver={(event) => {
              if (!hasFiles(event)) return;
              event.preventDefault();
              if (canUpload) setDropping(true);
            }}
            onDragLeave={(event) => {
              if (!(event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget))) setDropping(false);
            }}
            onDrop={(event) => {
              if (!hasFiles(event)) return;
              event.preventDefault();
              setDropping(false);
              if (canUpload) void upload(Array.from(event.dataTransfer.files));
            }}
          >
            {dropping ? <div className="drive-drop">{translate('files.dropHere', { name: dropName })}</div> : null}
            {!tree ? <p className="muted">…</p> : null}
            {tree && rows.length === 0 ? (
              searching ? (
                <p className="empty">{translate('files.noResults')}</p>
              ) : (
                <div className="empty">
                  <p>{translate('files.empty')}</p>
                  <p className="small muted">{translate('files.emptyHint')}</p>
                </div>
              )
            ) : null}
            {rows.length ? <ul className="drive-rows">{rows.map(renderRow)}</ul> : null}
          </div>
        </section>
      </div>
      {dialog?.kind === 'move' && tree ? <MoveDialog tree={tree} row={dialog.row} scopeName={scopeName} onMoved={reload} onClose={() => setDialog(null)} /> : null}
      {dialog?.kind === 'create' ? <DocumentDialog scope={scope} folderId={folder} visibility={privacy} onCreated={reload} onClose={() => setDialog(null)} /> : null}
    </ScreenPage>
  );
}
