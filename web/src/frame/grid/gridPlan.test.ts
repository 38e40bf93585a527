import { describe, expect, it } from 'vitest';
import { planGrid, type PlanInput } from './gridPlan';

const base: PlanInput = {
  id: null,
  side: false,
  wide: true,
  open: [],
  conversationIds: new Set(['a', 'b', 'c', 'd', 'e']),
  collapsed: [],
  expanded: null,
  active: null,
  kind: 'classic',
  order: [],
  tallList: ['tasks:'],
  wideList: [],
  positions: {},
  columns: [],
  split: { col: 0.5, row: 0.5 },
};
const plan = (fields: Partial<PlanInput>) => planGrid({ ...base, ...fields });

describe('which panes show', () => {
  it.each([
    ['a conversation page alone', { id: 'a', open: [] }, ['a']],
    ['the page conversation with others', { id: 'a', open: ['a', 'b'] }, ['a', 'b']],
    ['a conversation unknown to the store is hidden but stays open', { id: null, open: ['a', 'zz', 'inbox:'] }, ['a', 'inbox:']],
    ['a narrow conversation page shows only its conversation', { id: 'a', open: ['b', 'a'], wide: false }, ['a']],
    ['a narrow grid page shows only the first known pane', { id: null, open: ['zz', 'b', 'a'], wide: false }, ['b']],
    ['the page conversation takes the first place when not among the panes', { id: 'e', open: ['a', 'b'] }, ['e', 'b']],
    ['all tucked away leaves the first', { id: null, open: ['a', 'b'], collapsed: ['a', 'b'] }, ['a']],
  ])('%s', (_, fields, shown) => {
    expect(plan(fields).shown).toEqual(shown);
  });

  it('makes the page conversation the active pane, else the model\'s, else the first shown', () => {
    expect(plan({ id: 'b', open: ['a', 'b'], active: 'a' }).active).toBe('b');
    expect(plan({ open: ['a', 'b'], active: 'b' }).active).toBe('b');
    expect(plan({ open: ['a', 'b'], active: 'zz' }).active).toBe('a');
  });
});

describe('classic cells', () => {
  it('the third of three panes spans the second row', () => {
    const p = plan({ open: ['a', 'b', 'c'] });
    expect(p.gridStyle).toEqual({ gridTemplateColumns: '0.5fr 0.5fr', gridTemplateRows: '0.5fr 0.5fr' });
    expect(p.cellStyles.c).toEqual({ gridColumn: '1 / -1' });
  });

  it('gives the tasks pane a clamped column of its own', () => {
    const p = plan({ open: ['a', 'b', 'tasks:'] });
    expect(p.tasksColumn).toBe(true);
    expect(p.gridStyle.gridTemplateColumns).toBe('0.5fr 0.5fr clamp(300px, 28%, 440px)');
    expect(p.cellStyles['tasks:']).toEqual({ gridColumn: '3', gridRow: '1 / -1' });
    expect(plan({ open: ['a', 'tasks:'] }).cellStyles['tasks:']).toEqual({ gridColumn: '2', gridRow: '1 / -1' });
  });

  it('turns more than four main panes into custom panels, and reads four classic panes by columns', () => {
    expect(plan({ open: ['a', 'b', 'c', 'd', 'e'] }).custom).toBe(true);
    expect(plan({ open: ['a', 'b', 'c', 'd'] }).readingOrder).toEqual(['a', 'c', 'b', 'd']);
  });
});

describe('tall layouts', () => {
  it('place the display order in their areas and keep the rest as saved panels', () => {
    const p = plan({ open: ['a', 'b', 'c', 'd', 'inbox:'], kind: 'tall-left', order: ['d'] });
    expect(p.tall).toBe(true);
    expect(p.paneOrder).toEqual(['d', 'a', 'b', 'c', 'inbox:']);
    expect(p.cellStyles.d).toEqual({ gridArea: 'a' });
    expect(p.visible.has('inbox:')).toBe(false);
    expect(p.tallSet).toEqual(['d', 'a']);
    expect(p.readingOrder).toEqual(['b', 'c', 'd', 'a', 'inbox:']);
  });

  it('need four shown panes', () => {
    expect(plan({ open: ['a', 'b', 'c'], kind: 'tall-center' }).tall).toBe(false);
  });
});
