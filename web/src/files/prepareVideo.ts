// Video preparation before upload, in its plainest form: the picked file goes as it is, refused when
// it is over the upload limit.
import { ApiError } from '../core/apiError';
import { maxFileBytes } from '../core/contract/constants';

export interface PreparedVideo {
  file: Blob;
  durationMs?: number;
  width?: number;
  height?: number;
  poster: Blob | null;
}

export interface PrepareOptions {
  onProgress: (fraction: number) => void;
  onPoster: (poster: Blob) => void;
  signal: AbortSignal;
}

export async function prepareVideo(file: File, options: PrepareOptions): Promise<PreparedVideo> {
  if (options.signal.aborted) throw new ApiError(0, 'canceled', 'Cancelado');
  if (file.size > maxFileBytes) throw new ApiError(413, 'too_big', file.name);
  options.onProgress(1);
  return { file, poster: null };
}
