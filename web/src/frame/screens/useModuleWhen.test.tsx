import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { show, type Shown } from '../testing/render';
import { useModuleWhen } from './useModuleWhen';

interface Parts {
  label: string;
}

function deferredLoader() {
  let release: (parts: Parts) => void = () => undefined;
  let calls = 0;
  const arrival = new Promise<Parts>((done) => {
    release = done;
  });
  return {
    load: () => {
      calls += 1;
      return arrival;
    },
    release: (parts: Parts) => act(async () => release(parts)),
    calls: () => calls,
  };
}

function Part({ load, needed, firstDraws }: { load: () => Promise<Parts>; needed: boolean; firstDraws: (string | null)[] }) {
  const parts = useModuleWhen(load, needed);
  if (firstDraws.length === 0) firstDraws.push(parts?.label ?? null);
  return <span className="part">{parts ? parts.label : 'placeholder'}</span>;
}

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
});

describe('useModuleWhen', () => {
  it('asks for nothing until needed, draws the module once it arrives, and a later mount has it at once', async () => {
    const loader = deferredLoader();
    shown = await show('/', <Part load={loader.load} needed={false} firstDraws={[]} />);
    expect(loader.calls()).toBe(0);
    shown.unmount();

    shown = await show('/', <Part load={loader.load} needed firstDraws={[]} />);
    expect(shown.$('.part')?.textContent).toBe('placeholder');
    await loader.release({ label: 'card' });
    expect(shown.$('.part')?.textContent).toBe('card');
    shown.unmount();

    const firstDraws: (string | null)[] = [];
    shown = await show('/', <Part load={loader.load} needed firstDraws={firstDraws} />);
    expect(firstDraws).toEqual(['card']);
    expect(loader.calls()).toBe(1);
  });

  it('asks again the next time when a fetch failed', async () => {
    let calls = 0;
    const load = () => {
      calls += 1;
      return calls === 1 ? Promise.reject(new Error('offline')) : Promise.resolve({ label: 'card' });
    };
    shown = await show('/', <Part load={load} needed firstDraws={[]} />);
    await act(async () => undefined);
    expect(shown.$('.part')?.textContent).toBe('placeholder');
    shown.unmount();
    shown = await show('/', <Part load={load} needed firstDraws={[]} />);
    await act(async () => undefined);
    expect(shown.$('.part')?.textContent).toBe('card');
    expect(calls).toBe(2);
  });
});
