import { describe, expect, it } from 'vitest';
import { fileSize, formatBytes, mailSizeText } from './sizes';

describe('fileSize', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1_048_575, '1024 KB'],
    [1_048_576, '1.0 MB'],
    [10_485_759, '10.0 MB'],
    [10_485_760, '10 MB'],
    [12_582_912, '12 MB'],
    [157_286_400, '150 MB'],
  ])('fileSize(%d) reads %s', (bytes, text) => {
    expect(fileSize(bytes)).toBe(text);
  });
});

describe('formatBytes', () => {
  it.each([
    [0, 'es', '0 B'],
    [-5, 'en', '0 B'],
    [Number.NaN, 'en', '0 B'],
    [Number.POSITIVE_INFINITY, 'es', '0 B'],
    [1, 'en', '1 B'],
    [1023, 'en', '1,023 B'],
    [1023, 'es', '1.023 B'],
    [1024, 'en', '1 KB'],
    [1536, 'es', '1,5 KB'],
    [10 * 1024, 'en', '10 KB'],
    [150 * 1024, 'en', '150 KB'],
    [1.5 * 1024 ** 2, 'en', '1.5 MB'],
    [12.34 * 1024 ** 2, 'es', '12,3 MB'],
    [250 * 1024 ** 2, 'en', '250 MB'],
    [2.25 * 1024 ** 3, 'en', '2.3 GB'],
    [3 * 1024 ** 4, 'es', '3 TB'],
    [2048 * 1024 ** 4, 'en', '2,048 TB'],
  ] as const)('%d bytes in %s read %s', (bytes, language, text) => {
    expect(formatBytes(bytes, language)).toBe(text);
  });

  it('reads Spanish unless told otherwise', () => {
    expect(formatBytes(1536)).toBe('1,5 KB');
  });
});

describe('mailSizeText', () => {
  it.each([
    [0, '1 KB'],
    [300, '1 KB'],
    [1536, '2 KB'],
    [1_048_575, '1024 KB'],
    [1_048_576, '1.0 MB'],
    [2_411_724, '2.3 MB'],
  ])('%d bytes read %s', (bytes, text) => {
    expect(mailSizeText(bytes)).toBe(text);
  });
});
