// The drive's and the notes' requests, all through the store's request layer.
import { clientStore } from '../../core/store/clientStore';

export type Visibility = 'private' | 'shared';

export interface DriveFolder {
  id: string;
  parentId: string | null;
  name: string;
  createdBy: string;
}

export interface DriveFile {
  id: string;
  folderId: string | null;
  name: string;
  contentType: string;
  size: number;
  createdBy: string;
  createdAt: string;
  visibility: Visibility;
}

export interface DriveTree {
  folders: DriveFolder[];
  files: DriveFile[];
  canUpload: boolean;
  canManageAll: boolean;
}

export interface NoteTag {
  kind: 'label' | 'conversation' | 'issue';
  id?: string;
  label: string;
}

export interface Note {
  id: string;
  title: string;
  body: string;
  tags: NoteTag[];
  files: DriveFile[];
  links: string[];
  updatedAt: string;
}

export type NoteDraft = Pick<Note, 'title' | 'body' | 'tags' | 'links'> & { fileIds: string[] };

export type DocumentFormat = 'docx' | 'xlsx' | 'pdf' | 'pptx';

/** "me", "chat:" and a conversation id, or a workspace id. */
export type ScopeKey = string;

export type ScopeFields = { conversationId?: string; workspaceId?: string };

export function driveScopeOf(key: ScopeKey): ScopeFields {
  if (key === 'me') return {};
  if (key.startsWith('chat:')) return { conversationId: key.slice('chat:'.length) };
  return { workspaceId: key };
}

function query(fields: Record<string, string | undefined | null>): string {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(fields)) if (value) params.set(name, value);
  const text = params.toString();
  return text ? `?${text}` : '';
}

function rawHeaders(file: Blob): Record<string, string> {
  return { 'content-type': 'application/octet-stream', 'x-file-type': file.type || 'application/octet-stream' };
}

const ask = <T = unknown>(method: string, path: string, json?: unknown) => clientStore.request<T>(path, { method, json });

export const driveApi = {
  tree: (scope: ScopeKey) => clientStore.request<DriveTree>(`/drive/tree${query(driveScopeOf(scope))}`),
  mkdir: (scope: ScopeKey, parentId: string | null, name: string) => ask<DriveFolder>('POST', '/drive/folders', { ...driveScopeOf(scope), parentId, name }),
  patchFolder: (id: string, patch: { name: string } | { parentId: string | null }) => ask('PATCH', `/drive/folders/${encodeURIComponent(id)}`, patch),
  rmFolder: (id: string) => ask('DELETE', `/drive/folders/${encodeURIComponent(id)}`),
  upload: (scope: ScopeKey, folderId: string | null, visibility: Visibility, file: File) =>
    clientStore.request<DriveFile>(`/drive/files${query({ name: file.name, visibility, ...driveScopeOf(scope), folderId })}`, {
      method: 'POST',
      body: file,
      headers: rawHeaders(file),
    }),
  patchFile: (id: string, patch: { name: string } | { folderId: string | null } | { visibility: Visibility }) => ask('PATCH', `/drive/files/${encodeURIComponent(id)}`, patch),
  rmFile: (id: string) => ask('DELETE', `/drive/files/${encodeURIComponent(id)}`),
  link: (id: string) => clientStore.request<{ url: string }>(`/drive/files/${encodeURIComponent(id)}/link`),
  create: (scope: ScopeKey, fields: { folderId: string | null; visibility: Visibility; name: string; format: DocumentFormat; content: string }) =>
    ask('POST', '/drive/documents', { ...driveScopeOf(scope), ...fields }),
};

export const notesApi = {
  list: () => clientStore.request<Note[]>('/notes'),
  save: (id: string | null, draft: NoteDraft) => (id ? ask<Note>('PUT', `/notes/${encodeURIComponent(id)}`, draft) : ask<Note>('POST', '/notes', draft)),
  remove: (id: string) => ask('DELETE', `/notes/${encodeURIComponent(id)}`),
  /** A note's file goes to the personal drive. */
  upload: (file: File) =>
    clientStore.request<DriveFile>(`/drive/files${query({ name: file.name })}`, { method: 'POST', body: file, headers: rawHeaders(file) }),
};
