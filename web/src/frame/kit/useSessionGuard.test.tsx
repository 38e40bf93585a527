import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { useSessionGuard } from './sessionGuard';

const signedInAs = (id: string | null) => clientStore.set({ data: id ? ({ me: { id } } as unknown as Bootstrap) : null });

afterEach(() => signedInAs(null));

async function mounted() {
  let take: () => () => boolean = () => () => true;
  function Probe() {
    take = useSessionGuard();
    return null;
  }
  const root = createRoot(document.createElement('div'));
  await act(async () => root.render(<Probe />));
  return { take: () => take(), unmount: () => act(async () => root.unmount()) };
}

describe('useSessionGuard', () => {
  it('holds while the component stays in the same session', async () => {
    signedInAs('u1');
    const probe = await mounted();
    const guard = probe.take();
    expect(guard()).toBe(true);
    signedInAs('u2');
    expect(guard()).toBe(false);
    expect(probe.take()()).toBe(true);
    await probe.unmount();
  });

  it('fails for every guard once the component left the screen', async () => {
    signedInAs('u1');
    const probe = await mounted();
    const first = probe.take();
    const second = probe.take();
    await probe.unmount();
    expect([first(), second(), probe.take()()]).toEqual([false, false, false]);
  });
});
