import { beforeEach, describe, expect, it } from 'vitest';
import { openItemInPane, paneTargetOf } from './gridItems';
import { loadPaneGrid, paneGridState } from './paneGridStore';

beforeEach(() => {
  localStorage.clear();
  history.replaceState(null, '', '/');
  loadPaneGrid();
});

describe('openItemInPane', () => {
  it('stores a mail pane\'s title before opening it beside the active pane', () => {
    expect(openItemInPane({ kind: 'mail', provider: 'google', id: 'm1', subject: '', from: 'Ana' }, 'c1', null)).toBe(true);
    expect(paneGridState().open).toEqual(['c1', 'mail:google:m1']);
    expect(paneGridState().meta['mail:google:m1']).toEqual({ title: '(no subject)', sub: 'Ana' });
  });

  it('refuses items without a pane and a full pinned grid', () => {
    expect(openItemInPane({ kind: 'task', id: 't1' }, null, null)).toBe(false);
    const eight = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'];
    localStorage.setItem('tolmur:split', JSON.stringify(eight));
    localStorage.setItem('tolmur:split-pinned', JSON.stringify(eight));
    loadPaneGrid();
    expect(openItemInPane({ kind: 'section', section: 'agenda' }, 'a', null)).toBe(false);
    expect(paneGridState().open).toEqual(eight);
  });

  it('gives the WhatsApp list its own sub line', () => {
    expect(paneTargetOf({ kind: 'section', section: 'wachats' })).toEqual({ key: 'wachats:', title: 'WhatsApp', sub: 'All conversations' });
  });
});
