import { useState } from 'react';
import { errorText, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import { driveApi, type DriveTree } from './driveApi';
import { folderPath, moveTargets, type Row } from './driveModel';

interface MoveDialogProps {
  tree: DriveTree;
  row: Row;
  scopeName: string;
  onMoved: () => void;
  onClose: () => void;
}

const parentOf = (row: Row) => (row.kind === 'folder' ? row.item.parentId : row.item.folderId);

/** Where an item may go in its scope: the root above its folders, the item and what it holds left out. */
export function MoveDialog({ tree, row, scopeName, onMoved, onClose }: MoveDialogProps) {
  const current = parentOf(row);
  const targets = moveTargets(tree, { kind: row.kind, id: row.item.id });
  const [chosen, setChosen] = useState<string | null>(current);
  const [open, setOpen] = useState(() => new Set(folderPath(tree, current).map((f) => f.id)));
  const [saving, setSaving] = useState(false);

  const toggle = (id: string) =>
    setOpen((was) => {
      const next = new Set(was);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const branch = (parentId: string | null, depth: number) =>
    targets
      .filter((f) => f.parentId === parentId)
      .map((f) => {
        const hasChildren = targets.some((child) => child.parentId === f.id);
        return (
          <li key={f.id}>
            <div className="drive-move-row" style={{ paddingInlineStart: depth * 16 }}>
              {hasChildren ? (
                <button type="button" className="icon-btn drive-toggle" aria-label={translate(open.has(f.id) ? 'files.collapse' : 'files.expand')} onClick={() => toggle(f.id)}>
                  {open.has(f.id) ? '▾' : '▸'}
                </button>
              ) : (
                <span className="drive-toggle" />
              )}
              <button type="button" className={`drive-move-target${chosen === f.id ? ' on' : ''}`} aria-pressed={chosen === f.id} onClick={() => setChosen(f.id)}>
                📁 {f.name}
              </button>
            </div>
            {open.has(f.id) ? <ul className="drive-move-list">{branch(f.id, depth + 1)}</ul> : null}
          </li>
        );
      });

  const save = async () => {
    setSaving(true);
    try {
      if (row.kind === 'folder') await driveApi.patchFolder(row.item.id, { parentId: chosen });
      else await driveApi.patchFile(row.item.id, { folderId: chosen });
      showToast(translate('files.moved'));
      onMoved();
      onClose();
    } catch (error) {
      showToast(errorText(error));
      setSaving(false);
    }
  };

  return (
    <Modal title={translate('files.moveTitle', { name: row.item.name })} onClose={onClose}>
      <ul className="drive-move-list drive-move-tree">
        <li>
          <div className="drive-move-row">
            <span className="drive-toggle" />
            <button type="button" className={`drive-move-target${chosen === null ? ' on' : ''}`} aria-pressed={chosen === null} onClick={() => setChosen(null)}>
              {scopeName}
            </button>
          </div>
          <ul className="drive-move-list">{branch(null, 1)}</ul>
        </li>
      </ul>
      <div className="row drive-dialog-actions">
        <button type="button" className="btn primary drive-move-here" disabled={saving || chosen === current} onClick={() => void save()}>
          {translate('files.moveHere')}
        </button>
      </div>
    </Modal>
  );
}
