// Video preparation in Chromium against the double: what each kind of source arrives as, its poster,
// removal while compressing, and a crashed worker.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { conversationBrowser, ids, openAt, service } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const FIXTURES = join(import.meta.dirname, 'fixtures', 'videos');
const fixture = (name: string) => readFileSync(join(FIXTURES, name));

interface Kept {
  record: { id: string; name: string; width: number | null; height: number | null };
  base64: string;
  thumbBase64: string | null;
}

/** Drops one file with these bytes on the composer. */
function dropBytes(page: Page, name: string, type: string, bytes: Buffer): Promise<void> {
  return page.evaluate(
    ({ name: fileName, type: fileType, base64 }) => {
      const raw = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([raw], fileName, { type: fileType }));
      const form = document.querySelector('.composer')!;
      form.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      form.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    },
    { name, type, base64: bytes.toString('base64') },
  );
}

const videoUploads = async () => (await service().requests('/api/v1/conversations')).filter((r) => r.method === 'POST' && r.url.endsWith('/videos'));

async function uploadedVideo(page: Page): Promise<{ headers: Record<string, string>; kept: Kept }> {
  // Compressing a full-HD clip in software takes a small, busy machine well over a minute.
  await page.locator('.draft-item.is-done').waitFor({ timeout: 150_000 });
  const [upload] = await videoUploads();
  const thumbs = (await service().requests('/api/v1/attachments')).filter((r) => r.url.endsWith('/thumb'));
  const id = thumbs[0]!.url.split('/')[4]!;
  return { headers: upload!.headers, kept: (await control(`/__test/attachments/${id}`, undefined, 'GET')) as Kept };
}

/** Codec, size and frame rate of the first video stream, as ffprobe reads them. */
function probe(bytes: Buffer): { codec: string; width: number; height: number; fps: number; audio: string | null } {
  const file = join(mkdtempSync(join(tmpdir(), 'video-')), 'clip');
  writeFileSync(file, bytes);
  const streams = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-show_streams', '-of', 'json', file], { encoding: 'utf8' })).streams as Array<
    Record<string, string | number>
  >;
  const video = streams.find((s) => s.codec_type === 'video')!;
  const [num, den] = String(video.avg_frame_rate).split('/').map(Number);
  return {
    codec: String(video.codec_name),
    width: Number(video.width),
    height: Number(video.height),
    fps: Math.round(num! / den!),
    audio: (streams.find((s) => s.codec_type === 'audio')?.codec_name as string | undefined) ?? null,
  };
}

async function thumbSize(page: Page, base64: string): Promise<{ width: number; height: number }> {
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], { type: 'image/jpeg' }));
    return { width: bitmap.width, height: bitmap.height };
  }, base64);
}

const topBoxes = (bytes: Buffer) => [bytes.subarray(4, 8).toString('latin1'), bytes.subarray(bytes.readUInt32BE(0) + 4, bytes.readUInt32BE(0) + 8).toString('latin1')];
const sha = (bytes: Buffer) => createHash('sha256').update(bytes).digest('hex');

describe('video preparation', () => {
  it.each([
    ['hd-moov-first.mp4', 'video/mp4', 'hd-moov-first.mp4'],
    ['hd-mdat-first.mp4', 'video/mp4', 'hd-mdat-first.mp4'],
    ['fhd-60fps.mp4', 'video/mp4', 'fhd-60fps.mp4'],
    ['vp9-opus.webm', 'video/webm', 'vp9-opus.mp4'],
    ['portrait.mp4', 'video/mp4', 'portrait.mp4'],
  ])('%s (%s) arrives named %s, with a poster', async (name, type, arrivesAs) => {
    const source = fixture(name);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await dropBytes(page, name, type, source);
    const { headers, kept } = await uploadedVideo(page);
    const bytes = Buffer.from(kept.base64, 'base64');
    expect(decodeURIComponent(headers['x-file-name']!)).toBe(arrivesAs);
    const shape = probe(bytes);
    if (name === 'hd-moov-first.mp4') expect(sha(bytes)).toBe(sha(source));
    if (name === 'hd-mdat-first.mp4') {
      expect(topBoxes(bytes)).toEqual(['ftyp', 'moov']);
      expect(shape).toMatchObject({ codec: 'h264', width: 1280, height: 720, audio: 'aac' });
    }
    if (name === 'fhd-60fps.mp4') {
      expect([headers['x-width'], headers['x-height']]).toEqual(['1280', '720']);
      expect(shape).toMatchObject({ codec: 'h264', width: 1280, height: 720, fps: 30 });
    }
    if (name === 'vp9-opus.webm') expect(shape).toMatchObject({ codec: 'h264', width: 640, height: 360, audio: 'opus' });
    if (name === 'portrait.mp4') {
      expect(sha(bytes)).toBe(sha(source));
      expect([headers['x-width'], headers['x-height']]).toEqual(['720', '1280']);
    }
    const thumb = Buffer.from(kept.thumbBase64!, 'base64');
    expect(thumb.length).toBeLessThanOrEqual(524_288);
    const size = await thumbSize(page, kept.thumbBase64!);
    expect(Math.max(size.width, size.height)).toBe(480);
    await page.context().close();
  }, 180_000);

  it('sends nothing and shows no error for a video removed while compressing', async () => {
    const page = await openAt(browserOf(), `/c/${conv}`);
    await dropBytes(page, 'fhd-60fps.mp4', 'video/mp4', fixture('fhd-60fps.mp4'));
    await page.locator('.draft-item', { hasText: /Comprimiendo… \d+ %/ }).waitFor();
    await page.locator('.draft-item .draft-remove').click();
    expect(await page.locator('.draft-item').count()).toBe(0);
    // A second video goes all the way, so the first had every chance to upload meanwhile.
    await dropBytes(page, 'portrait.mp4', 'video/mp4', fixture('portrait.mp4'));
    await page.locator('.draft-item.is-done').waitFor({ timeout: 50_000 });
    expect((await videoUploads()).map((r) => decodeURIComponent(r.headers['x-file-name']!))).toEqual(['portrait.mp4']);
    expect(await page.locator('.toast').count()).toBe(0);
    await page.context().close();
  });

  it('uploads the original with a warning when the worker crashes, and starts a new worker for the next video', async () => {
    const page = await openAt(browserOf(), `/c/${conv}`);
    const warnings: string[] = [];
    page.on('console', (message) => {
      if (message.type() === 'warning') warnings.push(message.text());
    });
    let crashed = false;
    await page.route(/videoWorker-[\w-]+\.js$/, async (route) => {
      if (crashed) return route.continue();
      crashed = true;
      await route.fulfill({ contentType: 'text/javascript', body: 'self.onmessage = () => { throw new Error("crash"); };' });
    });
    await dropBytes(page, 'vp9-opus.webm', 'video/webm', fixture('vp9-opus.webm'));
    await page.locator('.draft-item.is-done').waitFor({ timeout: 50_000 });
    expect(warnings.some((w) => w.startsWith('[video] sin compresión, se sube el original:'))).toBe(true);
    const [first] = await videoUploads();
    expect(decodeURIComponent(first!.headers['x-file-name']!)).toBe('vp9-opus.webm');

    await page.locator('.draft-item .draft-remove').click();
    await service().clearRequests();
    await dropBytes(page, 'vp9-opus.webm', 'video/webm', fixture('vp9-opus.webm'));
    await page.locator('.draft-item.is-done').waitFor({ timeout: 50_000 });
    const [second] = await videoUploads();
    expect(decodeURIComponent(second!.headers['x-file-name']!)).toBe('vp9-opus.mp4');
    await page.context().close();
  });
});
