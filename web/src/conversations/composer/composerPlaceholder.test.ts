import { beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../../core/entities';
import { setLanguage } from '../../frame/i18n';
import { composerPlaceholder } from './composerPlaceholder';

const data = {
  me: { id: 'ana', name: 'Ana Restrepo' },
  people: [{ id: 'bruno', name: 'Bruno Salazar' }, { id: 'carla', name: 'Carla Mejía' }],
  conversations: [],
} as unknown as Bootstrap;
const conv = (fields: Partial<Conversation>): Conversation => ({ id: 'c', kind: 'group', name: 'Operaciones', memberIds: ['ana', 'bruno'], ...fields });

beforeEach(() => setLanguage('es'));

describe('composerPlaceholder', () => {
  it.each([
    ['a side chat with one other person', conv({ deriveKind: 'side' }), undefined, 'Escribe a Bruno en privado…'],
    ['a side chat with more', conv({ deriveKind: 'side', memberIds: ['ana', 'bruno', 'carla'] }), 'Rutas', 'Escribe en el sidechat privado…'],
    ['a topic filter', conv({}), 'Rutas', 'Escribe en Rutas…'],
    ['no filter', conv({}), undefined, 'Escribe a Operaciones…'],
  ])('in %s', (_, c, topic, text) => {
    expect(composerPlaceholder(data, c, 'Operaciones', topic)).toBe(text);
  });
});
