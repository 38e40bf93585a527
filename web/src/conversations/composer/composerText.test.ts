import { describe, expect, it } from 'vitest';
import {
  bulletSelection, composerHeightLimit, fenceSelection, longTextBlocked, refQueryAt, refRanges, removeTokenBeforeCaret, textToFile, tooLongText, wrapSelection,
} from './composerText';

describe('long text as a file', () => {
  it.each([
    ['plain text', 'x'.repeat(8001), 'mensaje.txt'],
    ['a python fence', '```python\nprint(1)', 'codigo-py.md'],
    ['a fence in capitals', '```TypeScript\nlet a', 'codigo-ts.md'],
    ['a kotlin fence', '```kotlin\nval a', 'codigo-kt.md'],
    ['an unknown language', '```cobol\nMOVE', 'mensaje.txt'],
    ['a fence that does not open the text', 'mira\n```python\nx', 'mensaje.txt'],
  ])('names %s', (_name, text, name) => {
    const file = textToFile(text);
    expect(file.name).toBe(name);
    expect(file.type).toBe('text/plain;charset=utf-8');
  });

  it('cannot go beside 10 ready attachments or as view once', () => {
    expect([longTextBlocked(9, false), longTextBlocked(10, false), longTextBlocked(0, true)]).toEqual([false, true, true]);
  });

  it('counts UTF-8 bytes, not characters, against 1 MiB', async () => {
    expect(await textToFile('ñ'.repeat(524_288)).text()).toHaveLength(524_288);
    expect(() => textToFile('ñ'.repeat(524_289))).toThrow(tooLongText);
  });
});

describe('marks and formats', () => {
  it('wrap the selection and keep it selected', () => {
    expect(wrapSelection('di hola ya', 3, 7, '*')).toEqual({ text: 'di *hola* ya', start: 3, end: 9 });
    expect(wrapSelection('hola', 0, 4, '**').text).toBe('**hola**');
  });

  it('put bullets and fences on lines of their own', () => {
    expect(bulletSelection('lista: a\nb', 7, 10).text).toBe('lista: \n- a\n- b');
    expect(bulletSelection('a\nb', 0, 3).text).toBe('- a\n- b');
    expect(fenceSelection('ver x', 4, 5).text).toBe('ver \n```text\nx\n```\n');
  });

  it('cap the height at 30 % of the viewport, between 72 and 180 px', () => {
    expect([200, 400, 1000].map(composerHeightLimit)).toEqual([72, 120, 180]);
  });
});

describe('references', () => {
  it.each([
    ['#Gen', 4, { at: 0, query: 'Gen' }],
    ['mira (#Ope', 10, { at: 6, query: 'Ope' }],
    ['a#b', 3, null],
    ['#dos  espacios', 14, null],
    ['#una\nlínea', 10, null],
    [`#${'x'.repeat(41)}`, 42, null],
  ])('the query of %j at %i', (text, caret, query) => {
    expect(refQueryAt(text, caret)).toEqual(query);
  });

  it('range each token once, as a whole word, in text order', () => {
    const tokens = [{ conversationId: 'b', label: 'Ops' }, { conversationId: 'a', label: 'General' }];
    expect(refRanges('#Generala no, #General y #Ops.', tokens)).toEqual([
      { conversationId: 'a', start: 14, length: 8 },
      { conversationId: 'b', start: 25, length: 4 },
    ]);
    expect(refRanges('x#Ops', tokens)).toEqual([]);
  });

  it('Backspace right after a reference or its space takes it whole', () => {
    const tokens = [{ conversationId: 'g', label: 'General' }];
    expect(removeTokenBeforeCaret('hola #General ', 14, tokens)).toEqual({ text: 'hola ', start: 5, end: 5 });
    expect(removeTokenBeforeCaret('#General', 8, tokens)).toEqual({ text: '', start: 0, end: 0 });
    expect(removeTokenBeforeCaret('#General  ', 10, tokens)).toBeNull();
  });
});
