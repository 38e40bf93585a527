import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import type { Attachment } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';
import { useDrafts } from './drafts';

const toasts = vi.hoisted(() => [] as string[]);
// happy-dom has no media decoding: a video element never tells anything about a file.
vi.mock('./video/videoProbe', () => ({ probeWithElement: () => Promise.reject(new Error('unreadable')) }));
vi.mock('../frame/overlays', async (original) => ({
  ...(await original<typeof import('../frame/overlays')>()),
  showToast: (text: string) => void toasts.push(text),
}));

let drafts: ReturnType<typeof useDrafts>;
function Harness() {
  drafts = useDrafts('c1');
  return null;
}

const sized = (name: string, type: string, size: number) => {
  const file = new File(['x'], name, { type });
  Object.defineProperty(file, 'size', { value: size });
  return file;
};

let shown: Shown | null = null;
beforeEach(async () => {
  setLanguage('es');
  toasts.length = 0;
  vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:preview');
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
  vi.spyOn(clientStore, 'uploadAttachment').mockImplementation(async (_c, _blob, name) => ({ id: `att-${name}`, name }) as Attachment);
  shown = await show('/', <Harness />);
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
});

const settle = () => act(async () => {});

describe('upload queue', () => {
  it('keeps ten of eleven files with one toast, and is ready with them in queue order', async () => {
    const files = Array.from({ length: 11 }, (_v, i) => sized(`f${i}.txt`, 'text/plain', 10));
    await act(async () => drafts.add(files));
    await settle();
    expect(toasts).toEqual(['Máximo 10 adjuntos por mensaje']);
    expect(drafts.ready.map((a) => a.id)).toEqual(files.slice(0, 10).map((f) => `att-${f.name}`));
    expect(drafts.busy).toBe(false);
    await act(async () => drafts.add([sized('late.txt', 'text/plain', 1)]));
    expect(toasts).toHaveLength(2);
    expect(drafts.drafts).toHaveLength(10);
  });

  it('never queues a file over 150 MB that is not a video, and names nameless files "archivo"', async () => {
    await act(async () => drafts.add([sized('x.pdf', 'application/pdf', 157_286_401), sized('', 'application/octet-stream', 5)]));
    await settle();
    expect(toasts).toEqual(['«x.pdf» pesa más de 150 MB']);
    expect(vi.mocked(clientStore.uploadAttachment).mock.calls.map((call) => call[2])).toEqual(['archivo']);
  });

  it('leaves a failed upload in error with its text, and a retry uploads it again', async () => {
    vi.mocked(clientStore.uploadAttachment).mockRejectedValueOnce(new ApiError(500, 'internal_x', 'Disco lleno'));
    await act(async () => drafts.add([sized('a.txt', 'text/plain', 3)]));
    await settle();
    expect(drafts.drafts[0]).toMatchObject({ status: 'error', error: 'Disco lleno' });
    expect(drafts.failed).toBe(true);
    await act(async () => drafts.retry(drafts.drafts[0]!.key));
    await settle();
    expect(drafts.drafts[0]).toMatchObject({ status: 'done', dto: { id: 'att-a.txt' } });
  });

  it('drops a removed video run without an error, whatever the upload answers after', async () => {
    let fail: (error: unknown) => void = () => {};
    vi.spyOn(clientStore, 'uploadVideo').mockImplementation(
      (_c, _b, _m, options) =>
        new Promise((_resolve, reject) => {
          fail = reject;
          options?.signal?.addEventListener('abort', () => reject(new ApiError(0, 'canceled', 'Cancelado')));
        }),
    );
    await act(async () => drafts.add([sized('clip.mov', '', 100)]));
    await vi.waitFor(() => expect(drafts.drafts[0]).toMatchObject({ status: 'uploading', video: true }));
    await act(async () => drafts.remove(drafts.drafts[0]!.key));
    fail(new Error('late'));
    await settle();
    expect(drafts.drafts).toEqual([]);
  });

  it('refuses a video still over 150 MB after preparation', async () => {
    await act(async () => drafts.add([sized('big.mp4', 'video/mp4', 157_286_401)]));
    await vi.waitFor(() => expect(drafts.drafts[0]).toMatchObject({ status: 'error', error: '«big.mp4» pesa más de 150 MB incluso comprimido' }));
  });
});
