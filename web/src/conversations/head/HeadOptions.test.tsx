import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import type { PaneFrame } from '../../frame/grid/paneFrame';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { HeadOptions } from './HeadOptions';

const group = { id: 'c1', kind: 'group', workspaceId: 'w1', memberIds: ['ana', 'bruno', 'carla'], canPost: true } as Conversation;
const pane = { visible: true, active: true, count: 2, pinned: false, onClose: () => {}, onOnly: () => {}, onPin: () => {}, onTint: () => {} } as PaneFrame;

function data(calls: boolean): Bootstrap {
  return {
    me: { id: 'ana', name: 'Ana' },
    people: [
      { id: 'ana', name: 'Ana', orgId: 'o1' },
      { id: 'bruno', name: 'Bruno', orgId: 'o1' },
      { id: 'carla', name: 'Carla', orgId: 'o2' },
    ],
    organizations: [
      { id: 'o1', name: 'Andes' },
      { id: 'o2', name: 'Caribe' },
    ],
    conversations: [group],
    features: { calls },
  } as unknown as Bootstrap;
}

const OPTIONS = ['conv-pins', 'head-people', 'head-customize', 'head-space', 'head-video', 'head-zoom', 'conv-split-add', 'conv-search', 'conv-menu', 'head-tint', 'conv-details-toggle'];

let shown: Shown | null = null;
beforeEach(() => setLanguage('es'));
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
});

describe('the options of a conversation head', () => {
  it.each([
    {
      what: 'a workspace group on its own',
      c: group,
      props: { embedded: false, pins: 2 },
      calls: true,
      shown: ['head-customize', 'head-space', 'head-video', 'head-zoom', 'conv-split-add', 'conv-search', 'conv-menu', 'conv-details-toggle'],
    },
    {
      what: 'a grid pane, where the tint stands for the details',
      c: group,
      props: { embedded: false, pins: 0, pane },
      calls: false,
      shown: ['head-customize', 'head-space', 'head-zoom', 'conv-split-add', 'conv-search', 'conv-menu', 'head-tint'],
    },
    {
      what: 'the eighth pane, with no room for another',
      c: group,
      props: { embedded: false, pins: 0, pane: { ...pane, count: 8 } },
      calls: false,
      shown: ['head-customize', 'head-space', 'head-zoom', 'conv-search', 'conv-menu', 'head-tint'],
    },
    {
      what: 'an embedded side chat I manage, with pins',
      c: { ...group, deriveKind: 'side', canManage: true, workspaceId: null },
      props: { embedded: true, pins: 1 },
      calls: true,
      shown: ['conv-pins', 'head-people', 'conv-menu'],
    },
    {
      what: 'an embedded direct chat I cannot post in',
      c: { ...group, kind: 'direct', canManage: true, canPost: false, workspaceId: null },
      props: { embedded: true, pins: 0 },
      calls: true,
      shown: ['conv-menu'],
    },
  ])('$what', async ({ c, props, calls, shown: expected }) => {
    clientStore.set({ data: data(calls) });
    shown = await show('/', <HeadOptions conversation={c as Conversation} onJump={() => {}} onSearch={props.embedded ? undefined : () => {}} {...props} />);
    const present = OPTIONS.filter((name) => shown!.$(`.${name}`) !== null);
    expect(present).toEqual(expected);
    expect([...shown.host.querySelectorAll('.head-org .ellipsis')].map((el) => el.textContent)).toEqual(['Andes', 'Caribe']);
  });
});
