import { act } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { show } from '../../frame/testing/render';
import { GridRailItem } from './GridRailItem';
import { loadPaneGrid, openPane, placePaneInSlot } from '../../frame/grid/paneGridStore';

beforeEach(() => {
  localStorage.clear();
  loadPaneGrid();
});

describe('the rail grid item', () => {
  it('counts main panes, adds "+☑" for the tasks pane, and pulses at every placement', async () => {
    const shown = await show('/', <GridRailItem route={{ name: 'today' }} />);
    expect(shown.$('.rail-count')).toBeNull();
    expect(shown.$('.glyph-pulse')).toBeNull();
    await act(async () => {
      openPane('inbox:', 'a');
      openPane('tasks:', 'a');
    });
    expect(shown.$('.rail-count')?.textContent).toBe('2+☑');
    expect(shown.$('button')?.getAttribute('aria-label')).toBe('Grid, 2 + Tasks');
    await act(async () => {
      placePaneInSlot('agenda:', 3);
    });
    const first = shown.$('.glyph-pulse');
    expect(first).not.toBeNull();
    await act(async () => {
      placePaneInSlot('calls:', 4);
    });
    const second = shown.$('.glyph-pulse');
    expect(second).not.toBeNull();
    expect(second).not.toBe(first);
    await shown.press(shown.$('button'));
    expect(location.pathname).toBe('/cuadricula');
    shown.unmount();
  });
});
