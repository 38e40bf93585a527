import { describe, expect, it } from 'vitest';
import { fileDragType } from '../frame/grid/dragData';
import { hasFileDrag, readFileDragData, setFileDragData } from './fileDrag';

function transferOf(data: string): DataTransfer {
  const transfer = new DataTransfer();
  transfer.setData(fileDragType, data);
  return transfer;
}

describe('file drags', () => {
  it('writes an attachment that reads back, with its name as text', () => {
    const event = { dataTransfer: new DataTransfer() };
    setFileDragData(event, { attachmentId: 'att_1-x', name: 'informe.pdf' });
    expect(event.dataTransfer.getData('text/plain')).toBe('informe.pdf');
    expect(event.dataTransfer.effectAllowed).toBe('copy');
    expect(hasFileDrag(event.dataTransfer.types)).toBe(true);
    expect(readFileDragData(event.dataTransfer)).toEqual({ attachmentId: 'att_1-x', name: 'informe.pdf' });
    expect(hasFileDrag(['text/plain'])).toBe(false);
  });

  it.each([
    ['an id with a slash', { attachmentId: '../a', name: 'a' }],
    ['an id of 65 characters', { attachmentId: 'a'.repeat(65), name: 'a' }],
    ['a name that is not text', { attachmentId: 'a1', name: 3 }],
    ['a list', [{ attachmentId: 'a1', name: 'a' }]],
  ])('refuses %s', (_name, data) => {
    expect(readFileDragData(transferOf(JSON.stringify(data)))).toBeNull();
  });

  it('refuses bad JSON and cuts a long name before a split emoji', () => {
    expect(readFileDragData(transferOf('{'))).toBeNull();
    const name = `${'a'.repeat(254)}😀b`;
    expect(readFileDragData(transferOf(JSON.stringify({ attachmentId: 'a1', name })))?.name).toBe('a'.repeat(254));
  });
});
