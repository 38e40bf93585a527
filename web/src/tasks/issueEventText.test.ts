import { beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, IssueEvent } from '../core/entities';
import { setLanguage } from '../frame/i18n';
import { issueEventText } from './issueEventText';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo' },
  people: [{ id: 'bruno', name: 'Bruno Salazar' }],
  organizations: [{ id: 'o2', name: 'Caribe Textiles' }],
  conversations: [],
  waInbox: [],
};
const event = (kind: string, payload: Record<string, unknown> = {}): IssueEvent => ({ id: 'e', kind, actorId: 'bruno', createdAt: '2026-09-15T10:00:00Z', payload });

beforeEach(() => setLanguage('es'));

describe('history texts', () => {
  it.each<[string, IssueEvent, string]>([
    ['creation', event('created'), 'creó la tarea'],
    ['a status', event('status', { to: 'waiting' }), 'cambió el estado a Esperando'],
    ['assignees, an unknown one as a participant', event('assignees', { to: ['bruno', 'x'] }), 'Responsables → Bruno Salazar, Participante'],
    ['no assignees', event('assignees', { to: [] }), 'Responsables → Sin responsable'],
    ['files', event('attachments', { count: 3 }), 'Archivos de la tarea: 3'],
    ['an owner removed', event('owner', { to: null }), 'cambió el responsable → Ninguno'],
    ['a due date', event('due', { to: '2026-03-04' }), 'cambió la fecha a 4 de mar'],
    ['a due date cleared', event('due', { to: null }), 'cambió la fecha a Sin fecha'],
    ['a title', event('title', { to: 'Nuevo' }), 'renombró la tarea → «Nuevo»'],
    ['a company waited on', event('waiting', { to: 'o2' }), 'marcó que se espera a otra empresa: Caribe Textiles'],
    ['a review cleared', event('review', { to: null }), 'Revisión → sin revisión'],
    ['fields', event('fields', { changed: ['Placa'], removed: ['Color'] }), 'Campos: Placa, −Color'],
    ['visibility', event('visibility', { to: 'org' }), 'cambió quién la ve → Solo mi empresa'],
    ['an unknown kind', event('sparkles'), ''],
  ])('%s', (_name, e, text) => {
    expect(issueEventText(e, data)).toBe(text);
  });
});
