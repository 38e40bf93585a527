// What the drive screen shows of a loaded tree: paths, listings, rights, move targets and upload checks.
import { currentLocale } from '../../frame/i18n';
import type { DriveFile, DriveFolder, DriveTree } from './driveApi';

export const driveMaxBytes = 26_214_400;
const MAX_DEPTH = 50;

/** The scope the screen starts in: the given chat, the query's chat or workspace, else the user's own. */
export function initialScope(conversationId: string | undefined, search: string): string {
  const params = new URLSearchParams(search);
  const chat = conversationId || params.get('conversationId');
  if (chat) return `chat:${chat}`;
  return params.get('workspaceId') || 'me';
}

/** The folder and its ancestors, outermost first; walking up stops after 50 levels. */
export function folderPath(tree: DriveTree, folderId: string | null): DriveFolder[] {
  const byId = new Map(tree.folders.map((f) => [f.id, f]));
  const path: DriveFolder[] = [];
  let at = folderId ? byId.get(folderId) : undefined;
  while (at && path.length < MAX_DEPTH) {
    path.unshift(at);
    at = at.parentId ? byId.get(at.parentId) : undefined;
  }
  return path;
}

export type Row = { kind: 'folder'; item: DriveFolder; where?: string } | { kind: 'file'; item: DriveFile; where?: string };

function locationOf(tree: DriveTree, parentId: string | null, scopeName: string): string {
  const names = folderPath(tree, parentId).map((f) => f.name);
  return ` · ${names.length ? names.join(' › ') : scopeName}`;
}

/** The open folder's children, or with a search every match of the scope with where it lies. */
export function listing(tree: DriveTree, folderId: string | null, searchText: string, scopeName: string): Row[] {
  const wanted = searchText.trim().toLowerCase();
  if (!wanted) {
    return [
      ...tree.folders.filter((f) => f.parentId === folderId).map((item) => ({ kind: 'folder' as const, item })),
      ...tree.files.filter((f) => f.folderId === folderId).map((item) => ({ kind: 'file' as const, item })),
    ];
  }
  const matches = (name: string) => name.toLowerCase().includes(wanted);
  return [
    ...tree.folders.filter((f) => matches(f.name)).map((item) => ({ kind: 'folder' as const, item, where: locationOf(tree, item.parentId, scopeName) })),
    ...tree.files.filter((f) => matches(f.name)).map((item) => ({ kind: 'file' as const, item, where: locationOf(tree, item.folderId, scopeName) })),
  ];
}

export function childCount(tree: DriveTree, folderId: string): number {
  return tree.folders.filter((f) => f.parentId === folderId).length + tree.files.filter((f) => f.folderId === folderId).length;
}

export function mayManage(tree: DriveTree, item: { createdBy: string }, userId: string): boolean {
  return tree.canManageAll || item.createdBy === userId;
}

/** The folders a moved item may go to: for a folder, neither itself nor anything inside it. */
export function moveTargets(tree: DriveTree, moved: { kind: 'folder' | 'file'; id: string }): DriveFolder[] {
  if (moved.kind === 'file') return tree.folders;
  const inside = new Set([moved.id]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const f of tree.folders) {
      if (f.parentId && inside.has(f.parentId) && !inside.has(f.id)) {
        inside.add(f.id);
        grew = true;
      }
    }
  }
  return tree.folders.filter((f) => !inside.has(f.id));
}

/** Drive files weigh 1 byte to 25 MiB; the rest are left out. */
export function uploadable<T extends { size: number }>(files: readonly T[]): { kept: T[]; leftOut: number } {
  const kept = files.filter((f) => f.size >= 1 && f.size <= driveMaxBytes);
  return { kept, leftOut: files.length - kept.length };
}

export function uploadDate(iso: string): string {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '' : new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short', year: 'numeric' }).format(date);
}

export function driveFileIcon(contentType: string, name: string): string {
  const type = (contentType || '').toLowerCase();
  const lower = name.toLowerCase();
  if (type.startsWith('image/')) return '🖼';
  if (type.startsWith('video/')) return '🎞';
  if (type.startsWith('audio/')) return '🎵';
  if (type === 'application/pdf' || lower.endsWith('.pdf')) return '📕';
  if (/sheet|excel|csv/.test(type) || /\.(xls|xlsx|csv)$/.test(lower)) return '📊';
  if (/presentation|powerpoint/.test(type) || /\.(ppt|pptx)$/.test(lower)) return '📽';
  if (/word|document|rtf|text\//.test(type) || /\.(doc|docx|txt|md)$/.test(lower)) return '📄';
  if (/zip|compressed|tar|rar/.test(type)) return '🗜';
  return '📎';
}

const DRIVE_TEXTS = {
  create: ['Crear documento', 'Create document'],
  name: ['Nombre', 'Name'],
  format: ['Formato', 'Format'],
  content: ['Contenido', 'Content'],
  privacy: ['Privacidad del archivo', 'File privacy'],
  private: ['Privado · solo tú', 'Private · only you'],
  shared: ['Compartido con este grupo o chat', 'Shared with this group or chat'],
  audience: [
    'Solo los miembros actuales de este espacio pueden ver los archivos compartidos. Los privados solo los ves tú.',
    'Only current members of this space can see shared files. Private files are visible only to you.',
  ],
  personal: [
    'Tus archivos personales son privados. Para compartir, elige un grupo o chat y sube el archivo allí.',
    'Your personal files are private. To share a file, select a group or chat and upload it there.',
  ],
  docHint: ['Escribe el contenido. Podrás descargar el documento después de guardarlo.', 'Write the content. You can download your document after saving it.'],
  sheetHint: [
    'Una fila por línea y columnas separadas por comas o tabulaciones. Usa comillas para textos con comas.',
    'One row per line, with comma- or tab-separated columns. Quote text containing commas.',
  ],
  slideHint: [
    'La primera línea de cada diapositiva es su título. Separa las diapositivas con una línea que contenga --- .',
    'The first line of each slide is its title. Separate slides with a line containing --- .',
  ],
  created: ['Documento creado', 'Document created'],
  save: ['Crear y guardar', 'Create and save'],
  sharedBadge: ['Compartido', 'Shared'],
  privateBadge: ['Privado', 'Private'],
  makePrivate: ['Hacer privado', 'Make private'],
  makeShared: ['Compartir con este grupo o chat', 'Share with this group or chat'],
  changed: ['Privacidad actualizada', 'Privacy updated'],
  spaces: ['Espacios', 'Spaces'],
  chats: ['Grupos y chats', 'Groups and chats'],
  noUpload: ['Tienes acceso de lectura a esta conversación.', 'You have read-only access to this conversation.'],
  exportHint: ['Word, Excel, PDF y PowerPoint', 'Word, Excel, PDF and PowerPoint'],
} as const;

/** The drive's own texts: Spanish when the locale begins with "es", else English. */
export function driveText(key: keyof typeof DRIVE_TEXTS): string {
  const [es, en] = DRIVE_TEXTS[key];
  return currentLocale().startsWith('es') ? es : en;
}

