import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { describe, expect, it } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { useRowData } from './rowData';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

describe('the bootstrap the rows are given', () => {
  it('stays the same while only the conversation list moves, and follows any other change', async () => {
    const given: Bootstrap[] = [];
    const Probe = ({ data }: { data: Bootstrap }) => {
      given.push(useRowData(data));
      return null;
    };
    const first: Bootstrap = { me: { id: 'me', name: 'Ana' }, people: [], conversations: [], waInbox: [] };
    const moved = { ...first, conversations: [{ id: 'c', kind: 'group' as const }] };
    const renamed = { ...moved, people: [{ id: 'p', name: 'Bruno', kind: 'human' as const }] };
    const root = createRoot(document.createElement('div'));
    for (const data of [first, moved, renamed, { ...renamed, conversations: [] }]) await act(async () => root.render(<Probe data={data} />));
    expect(given).toEqual([first, first, renamed, renamed]);
    expect(given[1]).toBe(first);
    expect(given[3]).toBe(renamed);
    root.unmount();
  });
});
