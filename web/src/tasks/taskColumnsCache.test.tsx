import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { settle, show, type Shown } from '../frame/testing/render';
import { taskColumnsEntry, useMergedTaskColumns } from './taskColumnsCache';
import { rememberStage } from './useStageChanged';

const signedIn = (id: string): Bootstrap => ({ me: { id, name: id }, people: [], conversations: [], waInbox: [] });

function Names({ ids }: { ids: string[] }) {
  return <p>{useMergedTaskColumns(ids).map((c) => c.name).join(',')}</p>;
}

let shown: Shown[] = [];
let answers: Map<string, (value: { columns: unknown[]; canEdit: boolean }) => void>;
let asked: string[];

beforeEach(() => {
  clientStore.set({ data: signedIn(`u${Math.random()}`) });
  answers = new Map();
  asked = [];
  vi.spyOn(clientStore, 'taskColumns').mockImplementation((id: string) => {
    asked.push(id);
    return new Promise((resolve) => answers.set(id, resolve));
  });
});
afterEach(() => {
  for (const s of shown) s.unmount();
  shown = [];
  vi.restoreAllMocks();
});

describe('the column cache', () => {
  it('asks once per group however many read it, and merges by name in the given order', async () => {
    shown.push(await show('/', <Names ids={['c1', 'c2', 'c1', '']} />), await show('/', <Names ids={['c2']} />));
    expect(asked).toEqual(['c1', 'c2']);
    answers.get('c2')?.({ columns: [{ name: 'cliente', type: 'text' }, { name: 'Horas', type: 'number' }], canEdit: false });
    answers.get('c1')?.({ columns: [{ name: 'Cliente', type: 'text' }], canEdit: true });
    await settle();
    expect(shown.map((s) => s.host.textContent)).toEqual(['Cliente,Horas', 'cliente,Horas']);
    expect(taskColumnsEntry('c1')?.canEdit).toBe(true);
  });

  it('keeps a failed fetch as no columns and no right to edit', async () => {
    vi.mocked(clientStore.taskColumns).mockRejectedValueOnce(new Error('down'));
    shown.push(await show('/', <Names ids={['c9']} />));
    await settle();
    expect(taskColumnsEntry('c9')).toEqual({ columns: [], canEdit: false });
  });

  it('empties when another user signs in, and drops an answer asked for by the one before', async () => {
    shown.push(await show('/', <Names ids={['c1']} />));
    clientStore.set({ data: signedIn('other') });
    answers.get('c1')?.({ columns: [{ name: 'Secreto', type: 'text' }], canEdit: true });
    await settle();
    expect(taskColumnsEntry('c1')).toBeUndefined();
  });
});

describe('the flow view’s stage memory', () => {
  it('counts a change only after a first stage was seen, and forgets it all for another user', () => {
    expect(rememberStage('t1', 'waiting', 1000)).toBe(Number.NEGATIVE_INFINITY);
    expect(rememberStage('t1', 'review', 2000)).toBe(2000);
    expect(rememberStage('t1', 'review', 9000)).toBe(2000);
    clientStore.set({ data: signedIn('other') });
    expect(rememberStage('t1', 'done', 9500)).toBe(Number.NEGATIVE_INFINITY);
  });
});
