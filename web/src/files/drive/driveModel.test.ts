import { describe, expect, it } from 'vitest';
import type { DriveFile, DriveFolder, DriveTree } from './driveApi';
import { driveFileIcon, folderPath, initialScope, listing, mayManage, moveTargets, uploadable } from './driveModel';

const folder = (id: string, parentId: string | null, createdBy = 'ana'): DriveFolder => ({ id, parentId, name: id.toUpperCase(), createdBy });
const file = (id: string, folderId: string | null, createdBy = 'ana'): DriveFile => ({
  id,
  folderId,
  name: `${id}.txt`,
  contentType: 'text/plain',
  size: 1,
  createdBy,
  createdAt: '2026-01-01T00:00:00Z',
  visibility: 'shared',
});

// a ─ b ─ c, and d beside a; informe files at the root and inside c.
const tree: DriveTree = {
  folders: [folder('a', null), folder('b', 'a'), folder('c', 'b'), folder('d', null)],
  files: [file('informe', null), file('informe-2', 'c', 'bruno'), file('otro', 'a')],
  canUpload: true,
  canManageAll: false,
};

describe('drive model', () => {
  it.each([
    [undefined, '?conversationId=c1&workspaceId=w1', 'chat:c1'],
    ['c2', '?conversationId=c1', 'chat:c2'],
    [undefined, '?workspaceId=w1', 'w1'],
    [undefined, '', 'me'],
  ])('starts with %s and %s in %s', (given, search, scope) => {
    expect(initialScope(given, search)).toBe(scope);
  });

  it('lists the open folder, or every match of the scope with where it lies', () => {
    expect(listing(tree, 'a', '', 'Operaciones').map((r) => r.item.id)).toEqual(['b', 'otro']);
    const found = listing(tree, 'a', ' INFORME ', 'Operaciones');
    expect(found.map((r) => [r.item.id, r.where])).toEqual([
      ['informe', ' · Operaciones'],
      ['informe-2', ' · A › B › C'],
    ]);
  });

  it('walks up at most 50 levels, so a loop of parents ends', () => {
    const loop: DriveTree = { ...tree, folders: [folder('x', 'y'), folder('y', 'x')] };
    expect(folderPath(loop, 'x')).toHaveLength(50);
  });

  it('offers a moved folder no target inside itself, and a file every folder', () => {
    expect(moveTargets(tree, { kind: 'folder', id: 'a' }).map((f) => f.id)).toEqual(['d']);
    expect(moveTargets(tree, { kind: 'file', id: 'otro' }).map((f) => f.id)).toEqual(['a', 'b', 'c', 'd']);
  });

  it('lets a member without rights manage only what they made', () => {
    expect(mayManage(tree, file('x', null, 'bruno'), 'ana')).toBe(false);
    expect(mayManage(tree, file('x', null, 'ana'), 'ana')).toBe(true);
    expect(mayManage({ ...tree, canManageAll: true }, file('x', null, 'bruno'), 'ana')).toBe(true);
  });

  it('keeps files of 1 byte to 25 MiB', () => {
    const sizes = [0, 1, 26_214_400, 26_214_401, 30_000_000].map((size) => ({ size }));
    expect(uploadable(sizes)).toEqual({ kept: [{ size: 1 }, { size: 26_214_400 }], leftOut: 3 });
  });

  it.each([
    ['image/png', 'a', '🖼'],
    ['video/mp4', 'a', '🎞'],
    ['', 'acta.PDF', '📕'],
    ['text/csv', 'a', '📊'],
    ['', 'deck.pptx', '📽'],
    ['text/plain', 'a', '📄'],
    ['application/zip', 'a', '🗜'],
    ['application/octet-stream', 'a.bin', '📎'],
  ])('gives %s %s the icon %s', (type, name, icon) => {
    expect(driveFileIcon(type, name)).toBe(icon);
  });
});
