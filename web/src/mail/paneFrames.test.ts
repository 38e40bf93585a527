import { describe, expect, it } from 'vitest';
import type { PaneFrame } from '../frame/grid/paneFrame';
import type { SidebarPaneFrame } from '../frame/layout/paneFrame';
import { isPaneLive } from './paneFrames';

const noop = () => undefined;
const cell = (visible: boolean, active: boolean): PaneFrame => ({ visible, active, count: 2, pinned: false, onClose: noop, onOnly: noop, onPin: noop });
const side = (active: boolean): SidebarPaneFrame => ({ active, count: 1, pinned: false, presentation: 'sidebar', expanded: false, onClose: noop, onOnly: noop, onPin: noop, onTint: noop });

describe('a pane may load', () => {
  it.each([
    { what: 'a shown grid cell that is not the focused one', frame: cell(true, false), live: true },
    { what: 'a hidden grid cell, even focused', frame: cell(false, true), live: false },
    { what: 'the chosen side of the provider sidebar', frame: side(true), live: true },
    { what: 'the other side of the provider sidebar, kept mounted', frame: side(false), live: false },
  ])('$what: $live', ({ frame, live }) => {
    expect(isPaneLive(frame)).toBe(live);
  });
});
