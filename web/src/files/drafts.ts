// A composer's upload queue: each picked file uploads at once; videos are prepared first and report
// their progress in whole percent.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { maxFileBytes } from '../core/contract/constants';
import type { Attachment } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { isVideoFile } from './attachmentKinds';
import { noteRunningUploads, takeCutOffUploads } from './cutOffUploads';

const MAX_DRAFTS = 10;
const THUMB_SIDE = 480;
const SMALL_IMAGE_BYTES = 200_000;

export type DraftStatus = 'compressing' | 'uploading' | 'done' | 'error';

export interface DraftItem {
  key: string;
  file: File;
  preview: string | null;
  status: DraftStatus;
  video: boolean;
  progress: number;
  error?: string;
  dto?: Attachment;
}

function codeOf(error: unknown): string {
  return typeof error === 'object' && error !== null ? String((error as { code?: unknown }).code ?? '') : '';
}

/** A JPEG at most 480 px on its longer side, or null when the image is small enough as it is. */
export async function makeImageThumbnail(file: Blob): Promise<Blob | null> {
  try {
    const bitmap = await createImageBitmap(file);
    const scale = Math.min(1, THUMB_SIDE / Math.max(bitmap.width, bitmap.height));
    if (scale === 1 && file.size < SMALL_IMAGE_BYTES) {
      bitmap.close();
      return null;
    }
    const canvas = document.createElement('canvas');
    canvas.width = Math.round(bitmap.width * scale);
    canvas.height = Math.round(bitmap.height * scale);
    canvas.getContext('2d')?.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
    bitmap.close();
    return await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.8));
  } catch {
    return null;
  }
}

async function withThumb(dto: Attachment, thumb: Blob | null): Promise<Attachment> {
  if (!thumb) return dto;
  try {
    return { ...dto, ...(await clientStore.uploadAttachmentThumb(dto.id, thumb)) };
  } catch {
    // The attachment goes without a thumbnail: the full file stands in for it.
    return dto;
  }
}

function newKey(): string {
  return `${Date.now()}-${Math.random()}`;
}

export function useDrafts(conversationId: string) {
  const [drafts, setDrafts] = useState<DraftItem[]>([]);
  // The queue as it is now, for calls made before the next render.
  const queue = useRef<DraftItem[]>([]);
  const mounted = useRef(true);
  const controllers = useRef(new Map<string, AbortController>());

  const update = useCallback((key: string, patch: Partial<DraftItem>) => {
    if (!mounted.current) return;
    queue.current = queue.current.map((item) => (item.key === key ? { ...item, ...patch } : item));
    setDrafts(queue.current);
  }, []);

  const uploadFile = useCallback(
    async (item: DraftItem) => {
      update(item.key, { status: 'uploading', error: undefined });
      try {
        const dto = await clientStore.uploadAttachment(conversationId, item.file, item.file.name || 'archivo');
        const image = item.file.type.startsWith('image/');
        update(item.key, { status: 'done', dto: image ? await withThumb(dto, await makeImageThumbnail(item.file)) : dto });
      } catch (error) {
        update(item.key, { status: 'error', error: errorText(error) });
      }
    },
    [conversationId, update],
  );

  const uploadVideo = useCallback(
    async (item: DraftItem) => {
      const { key, file } = item;
      controllers.current.get(key)?.abort();
      const controller = new AbortController();
      controllers.current.set(key, controller);
      const { signal } = controller;
      update(key, { status: 'compressing', progress: 0, error: undefined });
      let percent = 0;
      const onProgress = (fraction: number) => {
        const next = Math.floor(Math.min(1, Math.max(0, fraction)) * 100);
        if (next === percent || signal.aborted) return;
        percent = next;
        update(key, { progress: next / 100 });
      };
      let posterShown = false;
      const onPoster = (poster: Blob) => {
        if (posterShown || signal.aborted || !mounted.current) return;
        posterShown = true;
        update(key, { preview: URL.createObjectURL(poster) });
      };
      try {
        const { prepareVideo } = await import('./prepareVideo');
        const prepared = await prepareVideo(file, onProgress, signal, onPoster);
        if (prepared.poster) onPoster(prepared.poster);
        percent = 0;
        update(key, { status: 'uploading', progress: 0 });
        const meta = { name: prepared.name, durationMs: prepared.durationMs, width: prepared.width, height: prepared.height };
        const dto = await clientStore.uploadVideo(conversationId, prepared.blob, meta, { onProgress, signal });
        update(key, { status: 'done', progress: 1, dto: await withThumb(dto, prepared.poster) });
      } catch (error) {
        const code = codeOf(error);
        if (signal.aborted || code === 'canceled') return;
        update(key, { status: 'error', error: code === 'too_big' ? translate('att.videoTooBig', { name: file.name }) : errorText(error) });
      } finally {
        if (controllers.current.get(key) === controller) controllers.current.delete(key);
      }
    },
    [conversationId, update],
  );

  const run = useCallback((item: DraftItem) => void (item.video ? uploadVideo(item) : uploadFile(item)), [uploadFile, uploadVideo]);

  const add = useCallback(
    (files: readonly File[]) => {
      const room = MAX_DRAFTS - queue.current.length;
      if (files.length > room) showToast(translate('att.max'));
      const items: DraftItem[] = [];
      for (const file of files.slice(0, Math.max(0, room))) {
        if (isVideoFile(file)) {
          items.push({ key: newKey(), file, preview: null, status: 'compressing', video: true, progress: 0 });
        } else if (file.size > maxFileBytes) {
          showToast(translate('att.tooBig', { name: file.name }));
        } else {
          const preview = file.type.startsWith('image/') ? URL.createObjectURL(file) : null;
          items.push({ key: newKey(), file, preview, status: 'uploading', video: false, progress: 0 });
        }
      }
      if (items.length === 0) return;
      queue.current = [...queue.current, ...items];
      setDrafts(queue.current);
      items.forEach(run);
    },
    [run],
  );

  const remove = useCallback((key: string) => {
    controllers.current.get(key)?.abort();
    controllers.current.delete(key);
    const item = queue.current.find((d) => d.key === key);
    if (item?.preview) URL.revokeObjectURL(item.preview);
    queue.current = queue.current.filter((d) => d.key !== key);
    setDrafts(queue.current);
  }, []);

  const retry = useCallback(
    (key: string) => {
      const item = queue.current.find((d) => d.key === key);
      if (item) run(item);
    },
    [run],
  );

  // The sent attachments now belong to the message; their previews are no longer shown.
  const clear = useCallback(() => {
    for (const item of queue.current) if (item.preview) URL.revokeObjectURL(item.preview);
    queue.current = [];
    setDrafts(queue.current);
  }, []);

  useEffect(() => {
    mounted.current = true;
    const running = controllers.current;
    return () => {
      mounted.current = false;
      for (const controller of running.values()) controller.abort();
      running.clear();
    };
  }, []);

  // A reload ends the uploads with the page: the composer that comes back says which files to attach again.
  useEffect(() => {
    const cutOff = takeCutOffUploads(conversationId);
    if (cutOff.length > 0) showToast(translate('att.cutOff', { names: cutOff.join(', ') }));
  }, [conversationId]);
  useEffect(() => {
    const running = drafts.filter((d) => d.status === 'compressing' || d.status === 'uploading').map((d) => d.file.name || 'archivo');
    noteRunningUploads(conversationId, running);
  }, [conversationId, drafts]);
  useEffect(() => () => noteRunningUploads(conversationId, []), [conversationId]);

  return useMemo(
    () => ({
      drafts,
      add,
      remove,
      clear,
      retry,
      busy: drafts.some((d) => d.status === 'compressing' || d.status === 'uploading'),
      failed: drafts.some((d) => d.status === 'error'),
      ready: drafts.flatMap((d) => (d.status === 'done' && d.dto ? [d.dto] : [])),
    }),
    [drafts, add, remove, clear, retry],
  );
}
