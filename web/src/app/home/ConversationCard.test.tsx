import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { muteStatusText } from '../../conversations/quiet/muteStatus';
import { setLanguage } from '../../frame/i18n';
import { ConversationCard } from './ConversationCard';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo', primaryOrgId: 'o1' },
  people: ['me', 'bruno', 'carla', 'dario', 'elena'].map((id) => ({ id, name: id[0].toUpperCase() + id.slice(1), kind: 'human', orgId: 'o1' })),
  organizations: [{ id: 'o1', name: 'Andes Logística', myRole: 'owner' }],
  workspaces: [],
  conversations: [],
  waInbox: [],
  features: {},
};

let host: HTMLDivElement;
let root: Root;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data });
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(async () => {
  await act(async () => root.unmount());
  host.remove();
  clientStore.set({ data: null });
});

const render = (c: Conversation) => act(async () => root.render(<ConversationCard c={c} />));

describe('the conversation card', () => {
  it('shows the first three other members of an unnamed multi chat as a stack', async () => {
    await render({ id: 'm', kind: 'multi', memberIds: ['me', 'bruno', 'carla', 'dario', 'elena'] });
    const stack = host.querySelector('.conv-card .member-stack');
    expect([...(stack?.querySelectorAll('.avatar') ?? [])].map((a) => a.textContent)).toEqual(['B', 'C', 'D']);
    expect(host.querySelector('.conv-card > .mark')).toBeNull();
  });

  it('titles the mute mark with when the mute ends', async () => {
    const later = new Date(Date.now() + 60_000);
    await render({ id: 'g', kind: 'group', mutedUntil: later.toISOString() });
    expect(host.querySelector('.mute-ico')?.getAttribute('title')).toBe(muteStatusText({ id: 'g', kind: 'group', mutedUntil: later.toISOString() }));
    expect(host.querySelector('.mute-ico')?.getAttribute('title')).toMatch(/^Silenciado hasta (las|el) /);
  });
});

describe('muteStatusText', () => {
  const now = new Date(2026, 2, 10, 9, 0);
  it.each([
    ['not muted', null, null],
    ['muted until an hour that passed', new Date(2026, 2, 10, 8, 0).toISOString(), null],
    ['muted for ever', '9999-12-31T00:00:00Z', 'Silenciado'],
    ['muted until later today', new Date(2026, 2, 10, 17, 30).toISOString(), /^Silenciado hasta las 5:30/],
    ['muted for a week', new Date(2026, 2, 17, 9, 0).toISOString(), /^Silenciado hasta el mar/],
  ])('%s', (_, mutedUntil, expected) => {
    const text = muteStatusText({ id: 'c', kind: 'group', mutedUntil }, now);
    if (expected instanceof RegExp) expect(text).toMatch(expected);
    else expect(text).toBe(expected);
  });
});
