import { describe, expect, it } from 'vitest';
import { fileIcon, isImage, isPdf, isVideo, isVideoFile } from './attachmentKinds';
import { isTextPreviewable, looksBinary } from './textPreview';

describe('attachment kinds', () => {
  it.each([
    [{ name: 'a.jpg', contentType: 'IMAGE/JPEG; q=1' }, true, false, false],
    [{ name: 'a.heic', contentType: 'image/heic' }, false, false, false],
    [{ name: 'a.heif', contentType: 'image/heif' }, false, false, false],
    [{ name: 'clip.mp4', contentType: 'video/mp4' }, false, true, false],
    [{ name: 'x.bin', contentType: 'application/pdf' }, false, false, true],
    [{ name: 'Informe.PDF', contentType: 'application/octet-stream' }, false, false, true],
  ])('%o is image %s, video %s, pdf %s', (a, image, video, pdf) => {
    expect([isImage(a), isVideo(a), isPdf(a)]).toEqual([image, video, pdf]);
  });

  it.each([
    [{ name: 'a', type: 'video/quicktime' }, true],
    [{ name: 'CLIP.MOV', type: '' }, true],
    [{ name: 'x.3gp', type: '' }, true],
    [{ name: 'x.mp3', type: 'audio/mpeg' }, false],
  ])('picked file %o is a video: %s', (file, video) => {
    expect(isVideoFile(file)).toBe(video);
  });

  it.each([
    [{ name: 'x.jpg', contentType: 'video/mp4' }, '🎬'],
    [{ name: 'x', contentType: 'image/heic' }, '🖼'],
    [{ name: 'x', contentType: 'audio/ogg' }, '🎵'],
    [{ name: 'x.pdf' }, '📕'],
    [{ name: 'x.CSV', contentType: 'text/csv' }, '📊'],
    [{ name: 'notas.md' }, '📄'],
    [{ name: 'a.tar.gz' }, '🗜'],
    [{ name: 'main.rs' }, '🧾'],
    [{ name: 'x.exe' }, '📎'],
  ])('%o has the icon %s', (a, icon) => {
    expect(fileIcon(a)).toBe(icon);
  });
});

describe('text previews', () => {
  it.each([
    [{ name: 'a.log', contentType: 'application/octet-stream' }, true],
    [{ name: 'logo.svg', contentType: 'image/svg+xml' }, true],
    [{ name: 'x.png.txt', contentType: 'image/png' }, false],
    [{ name: 'x.json', contentType: 'application/pdf' }, false],
    [{ name: 'x.ts', contentType: 'video/mp2t' }, false],
    [{ name: 'x', contentType: 'Application/X-Python; charset=utf-8' }, true],
    [{ name: 'x', contentType: 'application/x-pythonic' }, false],
    [{ name: 'x', contentType: 'text/plain' }, true],
    [{ name: 'src/Dockerfile' }, true],
    [{ name: '.env' }, true],
    [{ name: 'README' }, true],
    [{ name: 'photo' }, false],
  ])('%o previewable: %s', (a, expected) => {
    expect(isTextPreviewable(a)).toBe(expected);
  });

  const text = (s: string) => new TextEncoder().encode(s);
  it.each([
    ['empty', new Uint8Array(0), false],
    ['plain text with tabs and lines', text('a\tb\r\nc\n'), false],
    ['a zero byte', text('abc\0def'), true],
    ['one control in ten', new Uint8Array([1, ...text('abcdefghi')]), false],
    ['two controls in ten', new Uint8Array([1, 2, ...text('abcdefgh')]), true],
    ['a zero after 8 KiB', new Uint8Array([...text('a'.repeat(8192)), 0]), false],
  ])('%s looks binary: %s', (_name, bytes, expected) => {
    expect(looksBinary(bytes)).toBe(expected);
  });
});
