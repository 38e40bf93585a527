import { describe, expect, it } from 'vitest';
import { assistantUserId } from '../../frame/kit';
import { composerMarks } from './ComposerHighlights';

const carla = { userId: 'carla', label: 'Carla Mejía' };

describe('composerMarks', () => {
  it.each([
    ['@Carla Mejía hola', [carla], [], [[0, 12, 'is-mention']]],
    ['hola @qx y @Carla Mejía', [carla], [], [[5, 8, 'is-qx'], [11, 23, 'is-mention']]],
    ['@qx ayuda', [{ userId: assistantUserId, label: 'qx' }], [], [[0, 3, 'is-qx']]],
    ['ver #Ventas y @Carla Mejía', [carla], [{ conversationId: 'v', start: 4, length: 7 }], [[4, 11, 'is-ref'], [14, 26, 'is-mention']]],
    // A reference over a mention is left out.
    ['@Carla Mejía', [carla], [{ conversationId: 'v', start: 0, length: 6 }], [[0, 12, 'is-mention']]],
    ['sin marcas', [carla], [], []],
  ])('%j', (text, tokens, refs, expected) => {
    expect(composerMarks(text, tokens, refs).map((m) => [m.start, m.end, m.className])).toEqual(expected);
  });
});
