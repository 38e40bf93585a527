// File transfer: every upload carries the file as the raw request body with its description in
// headers; private media come down through `fetchBlob` with the session and WhatsApp privacy checks.
import { ApiError, readApiError } from '../apiError';
import { contractVersion, largeFileThreshold, maxFileBytes } from '../contract/constants';
import type { Attachment } from '../entities';
import { parseWaPath } from '../waScope';
import { AccountEventsLayer } from './accountEvents';

const OCTET = 'application/octet-stream';
const MIB = 1_048_576;
const DOWNLOAD_MARGIN_MS = 30_000;
const VIDEO_MARGIN_MS = 60_000;

export interface VoiceOptions {
  durationMs: number;
  waveform: readonly number[];
  aiConsent?: boolean;
}

export interface VideoMeta {
  name: string;
  durationMs?: number;
  width?: number;
  height?: number;
}

export interface TransferOptions {
  onProgress?: (fraction: number) => void;
  signal?: AbortSignal;
}

export interface CallAudioSegment {
  segId: string;
  offsetMs: number;
  durationMs: number;
}

export interface StorageUse {
  totalBytes: number;
  breakdown: { videos: number; photos: number; files: number; voice: number };
}

export interface OrgStorageUse {
  totalBytes: number;
  people: number;
}

export function tooLargeError(name: string, size: number): ApiError {
  return new ApiError(413, 'too_large', `«${name}» pesa ${Math.round(size / MIB)} MB; el máximo es 150 MB`);
}

const networkError = () => new ApiError(0, 'network', 'No hay conexión');
const canceledError = () => new ApiError(0, 'canceled', 'Cancelado');

function fileHeaders(blob: Blob, name: string): Record<string, string> {
  return { 'content-type': OCTET, 'x-file-name': encodeURIComponent(name), 'x-file-type': blob.type || OCTET };
}

/** Waveform levels with exactly two decimals, comma-separated. */
export function waveformHeader(levels: readonly number[]): string {
  return levels.map((level) => level.toFixed(2)).join(',');
}

function videoHeaders(blob: Blob, meta: VideoMeta): Record<string, string> {
  const headers: Record<string, string> = {
    'content-type': blob.type.startsWith('video/') ? blob.type : 'video/mp4',
    'x-file-name': encodeURIComponent(meta.name),
  };
  if (meta.durationMs) headers['x-duration-ms'] = String(Math.round(meta.durationMs));
  if (meta.width) headers['x-width'] = String(Math.round(meta.width));
  if (meta.height) headers['x-height'] = String(Math.round(meta.height));
  return headers;
}

/** The outcome of one upload exchange with progress. */
interface Exchange {
  status: number;
  text: string;
}

export abstract class FilesLayer extends AccountEventsLayer {
  private postRaw<T>(path: string, blob: Blob, headers: Record<string, string>, signal?: AbortSignal): Promise<T> {
    return this.request<T>(path, { method: 'POST', body: blob, headers, signal });
  }

  uploadAttachment(conversationId: string, blob: Blob, name: string, voice?: VoiceOptions): Promise<Attachment> {
    const base = `/conversations/${conversationId}`;
    if (!voice) {
      if (blob.size > largeFileThreshold) return this.uploadLargeFile(`${base}/files`, blob, name);
      return this.postRaw(`${base}/attachments`, blob, fileHeaders(blob, name));
    }
    const headers = { ...fileHeaders(blob, name), 'x-voice-note': '1' } as Record<string, string>;
    if (voice.aiConsent) headers['x-ai-consent'] = '1';
    headers['x-duration-ms'] = String(Math.round(voice.durationMs));
    if (voice.waveform.length > 0) headers['x-waveform'] = waveformHeader(voice.waveform);
    return this.postRaw(`${base}/attachments`, blob, headers);
  }

  async uploadLargeFile(path: string, blob: Blob, name: string): Promise<Attachment> {
    if (blob.size > maxFileBytes) throw tooLargeError(name, blob.size);
    return this.postRaw(path, blob, fileHeaders(blob, name));
  }

  uploadIssueAttachment(issueId: string, blob: Blob, name: string): Promise<Attachment> {
    if (blob.size > largeFileThreshold) return this.uploadLargeFile(`/issues/${issueId}/files`, blob, name);
    return this.postRaw(`/issues/${issueId}/attachments`, blob, fileHeaders(blob, name));
  }

  uploadAttachmentThumb(attachmentId: string, blob: Blob): Promise<Partial<Attachment>> {
    return this.postRaw(`/attachments/${attachmentId}/thumb`, blob, { 'content-type': OCTET });
  }

  sendCallAudio(callId: string, blob: Blob, segment: CallAudioSegment): Promise<unknown> {
    return this.postRaw(`/calls/${callId}/audio`, blob, {
      'content-type': OCTET,
      'x-file-type': blob.type || 'audio/webm',
      'x-seg-id': segment.segId,
      'x-offset-ms': String(Math.round(segment.offsetMs)),
      'x-duration-ms': String(Math.round(segment.durationMs)),
    });
  }

  createSignature(png: Blob, kind: 'signature' | 'initials', source: 'drawn' | 'typed' | 'uploaded'): Promise<unknown> {
    return this.postRaw('/me/signatures', png, {
      'content-type': 'image/png',
      'x-signature-kind': kind,
      'x-signature-source': source,
    });
  }

  async setConversationAvatar(conversationId: string, image: Blob): Promise<unknown> {
    const answer = await this.postRaw(`/conversations/${conversationId}/avatar`, image, { 'content-type': image.type || 'image/jpeg' });
    await this.reloadAfterChange();
    return answer;
  }

  retryTranscription(attachmentId: string, aiConsent = false): Promise<unknown> {
    return this.request(`/attachments/${attachmentId}/transcribe`, { method: 'POST', json: { aiConsent } });
  }

  videoPlayUrl(attachmentId: string, download = false): Promise<{ url: string; expiresIn: number }> {
    return this.request(`/attachments/${attachmentId}/play${download ? '?download=1' : ''}`);
  }

  mailAttachmentPath(mailId: string, attachmentId: string): string {
    return `/mail/shared/${mailId}/attachments/${encodeURIComponent(attachmentId)}`;
  }

  myStorage(): Promise<StorageUse> {
    return this.request('/me/storage');
  }

  orgStorage(organizationId: string): Promise<OrgStorageUse> {
    return this.request(`/organizations/${organizationId}/storage`);
  }

  /** A JSON request of a feature: method, path, and the body when there is one. */
  protected ask<T = unknown>(method: string, path: string, json?: unknown): Promise<T> {
    return this.request<T>(path, { method, json });
  }

  /** A change of conversations, members or rights: the bootstrap is reloaded before the answer returns. */
  protected async askAndReload<T = unknown>(method: string, path: string, json?: unknown): Promise<T> {
    const answer = await this.ask<T>(method, path, json);
    await this.reloadAfterChange();
    return answer;
  }

  /**
   * The bootstrap reload after a change of conversations, members or rights. The change already took
   * effect, so a failed reload does not fail the caller: the next reload or resync catches up.
   */
  protected async reloadAfterChange(): Promise<void> {
    try {
      await this.loadBootstrap();
    } catch {
      // Reported nowhere on purpose: repeating the change would duplicate it.
    }
  }

  /** A video upload that reports its progress and can be cancelled. */
  async uploadVideo(conversationId: string, blob: Blob, meta: VideoMeta, options: TransferOptions = {}): Promise<Attachment> {
    const path = `/conversations/${conversationId}/videos`;
    const headers = videoHeaders(blob, meta);
    if (typeof XMLHttpRequest === 'undefined') return this.postRaw(path, blob, headers, options.signal);

    const generation = this.sessionGeneration;
    if (this.accessToken && Date.now() > this.accessExp - VIDEO_MARGIN_MS) await this.refresh();
    this.assertSession(generation);
    let outcome = await this.videoAttempt(path, blob, headers, options);
    if (outcome.status === 401 && (await this.refresh())) {
      this.assertSession(generation);
      outcome = await this.videoAttempt(path, blob, headers, options);
    }
    this.assertSession(generation);
    if (outcome.status < 200 || outcome.status > 299) {
      throw await readApiError(new Response(outcome.text, { status: outcome.status }));
    }
    return JSON.parse(outcome.text) as Attachment;
  }

  private videoAttempt(path: string, blob: Blob, headers: Record<string, string>, options: TransferOptions): Promise<Exchange> {
    const { signal, onProgress } = options;
    return new Promise((resolve, reject) => {
      if (signal?.aborted) {
        reject(canceledError());
        return;
      }
      const xhr = new XMLHttpRequest();
      const onAbort = () => xhr.abort();
      const done = () => signal?.removeEventListener('abort', onAbort);
      xhr.open('POST', this.url(path));
      xhr.withCredentials = true;
      xhr.setRequestHeader('x-brondix-client', this.opts.platform);
      xhr.setRequestHeader('x-brondix-contract', contractVersion);
      if (this.accessToken) xhr.setRequestHeader('authorization', `Bearer ${this.accessToken}`);
      for (const [name, value] of Object.entries(headers)) xhr.setRequestHeader(name, value);
      xhr.upload.onprogress = (event) => {
        if (event.lengthComputable && event.total > 0) onProgress?.(event.loaded / event.total);
      };
      xhr.onload = () => {
        done();
        resolve({ status: xhr.status, text: xhr.responseText });
      };
      xhr.onerror = () => {
        done();
        reject(networkError());
      };
      xhr.onabort = () => {
        done();
        reject(canceledError());
      };
      signal?.addEventListener('abort', onAbort, { once: true });
      xhr.send(blob);
    });
  }

  /** The bytes of a private media file, by its service path (with or without "/api/v1"). */
  async fetchBlob(path: string): Promise<Blob> {
    const generation = this.sessionGeneration;
    const identity = this.getWaPathPrivacyIdentity(path);
    const chat = parseWaPath(path);
    const check = () => {
      this.assertSession(generation);
      if (this.getWaPathPrivacyIdentity(path) !== identity) {
        throw new ApiError(409, 'wa_privacy_changed', 'El archivo de WhatsApp ya no está disponible.');
      }
      if (chat && !this.isWaChatVisible(chat.accountId, chat.jid)) {
        throw new ApiError(404, 'wa_private', 'Archivo de WhatsApp no disponible.');
      }
    };
    check();
    const relative = path.startsWith('/api/v1/') ? path.slice('/api/v1'.length) : path;
    if (this.accessToken && Date.now() > this.accessExp - DOWNLOAD_MARGIN_MS) {
      await this.refresh();
      check();
    }
    let response = await this.raw(relative);
    check();
    if (response.status === 401 && (await this.refresh())) {
      check();
      response = await this.raw(relative);
      check();
    }
    if (!response.ok) {
      if (response.status === 404 && chat) {
        this.invalidateWaPrivacy({ type: 'wa.privacy', accountId: chat.accountId, jids: [chat.jid] });
      }
      throw await readApiError(response);
    }
    const blob = await response.blob();
    check();
    return blob;
  }
}
