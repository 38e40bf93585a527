import { afterEach, describe, expect, it } from 'vitest';
import { show, type Shown } from '../frame/testing/render';
import { MessageSelectionBar } from './MessageSelectionBar';

let shown: Shown | null = null;
afterEach(() => shown?.unmount());

const act = () => undefined;
const buttons = (s: Shown) => [...s.host.querySelectorAll('button')].map((b) => b.className.split(' ').find((c) => c.startsWith('sel-')));

describe('MessageSelectionBar', () => {
  it.each([
    ['nothing picked', { n: 0, onForward: act, onCopy: act, onDelete: act, deletable: 2, onAsk: act }, []],
    ['every action, in order', { n: 3, onForward: act, onCopy: act, onDelete: act, deletable: 2, onAsk: act }, ['sel-forward', 'sel-copy', 'sel-delete', 'sel-ask', 'sel-clear']],
    ['delete offered but nothing of mine', { n: 2, onDelete: act, deletable: 0, onAsk: act }, ['sel-ask', 'sel-clear']],
    ['only clearing', { n: 1 }, ['sel-clear']],
  ])('%s', async (_name, props, expected) => {
    shown = await show('/', <MessageSelectionBar onClear={act} {...props} />);
    expect(buttons(shown)).toEqual(expected);
  });
});
