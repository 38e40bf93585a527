// The entries the features put on each other's screens, as the hosts read them once every feature
// has installed its contributions.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { conversationMenuItems } from '../conversations';
import { composerPlusEntries } from '../frame/extensions';
import { setLanguage } from '../frame/i18n';
import { installContributions } from './contributions';

const conv = (id: string, fields: Partial<Conversation> = {}): Conversation => ({ id, kind: 'group', name: id, canPost: true, memberIds: ['ana', 'bruno'], ...fields });
const data = (fields: Partial<Bootstrap> = {}): Bootstrap =>
  ({
    me: { id: 'ana', name: 'Ana Restrepo' },
    people: [],
    workspaces: [{ id: 'puerto', name: 'Puerto', myRole: 'guest' }, { id: 'andes', name: 'Andes', myRole: 'owner' }],
    conversations: [],
    ...fields,
  }) as unknown as Bootstrap;

beforeAll(() => installContributions());
beforeEach(() => setLanguage('es'));

describe('the composer\'s "+" entries', () => {
  const plus = (c: Conversation, d = data()) => composerPlusEntries.entries({ conversation: c, data: d }).map((e) => e.item({ conversation: c, data: d }).label);
  const meetings = ['Reunión ahora', 'Agendar reunión con enlace', 'Agendar en el calendario'];

  it.each([
    ['a group of my workspace, with mail', conv('ops', { workspaceId: 'andes' }), { mail: true }, [...meetings, 'Traer un correo', 'Traer un chat de WhatsApp', 'Nueva tarea']],
    ['without mail', conv('ops'), {}, [...meetings, 'Nueva tarea']],
    ['where I am a guest of the workspace', conv('puerto', { workspaceId: 'puerto' }), {}, meetings],
    ['a side chat about a task', conv('side', { deriveKind: 'side', sideIssueId: 't1', parentId: 'ops' }), {}, [...meetings, 'Nueva tarea', 'Subtarea de esta tarea']],
    ['a side chat about a message', conv('side', { deriveKind: 'side', parentId: 'ops' }), {}, [...meetings, 'Nueva tarea']],
  ])('in %s', (_, c, features, labels) => {
    expect(plus(c, data({ features }))).toEqual(labels);
  });
});

describe("the conversation's menu", () => {
  const labels = (c: Conversation) => conversationMenuItems(c).map((i) => (i.divider ? '—' : i.label));

  it('offers a new meeting just before the copy link, to those who can post', () => {
    const c = conv('ops', { lastMessageSeq: 4 });
    clientStore.set({ data: data({ conversations: [c] }) });
    const items = labels(c);
    expect(items.slice(items.indexOf('Programar una reunión'), items.indexOf('Copiar enlace') + 1)).toEqual(['Programar una reunión', '—', 'Copiar enlace']);
    expect(labels({ ...c, canPost: false })).not.toContain('Programar una reunión');
  });
});
