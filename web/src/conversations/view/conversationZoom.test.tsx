import { act, useRef } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { show } from '../../frame/testing/render';

type ZoomModule = typeof import('./conversationZoom');
const KEY = 'tolmur:conv-zoom';

/** A fresh module over what localStorage holds now, as at page load. */
async function load(stored?: string): Promise<ZoomModule> {
  localStorage.clear();
  if (stored !== undefined) localStorage.setItem(KEY, stored);
  vi.resetModules();
  return import('./conversationZoom');
}

const storedFactors = () => JSON.parse(localStorage.getItem(KEY) ?? 'null') as unknown;

beforeEach(() => localStorage.clear());

describe('setting a conversation zoom', () => {
  it.each([
    { from: 1, to: 1.25, shown: 1.3 },
    { from: 1, to: 1.6000000001, shown: 1.6 },
    { from: 1.6, to: 1.7, shown: 1.6 },
    { from: 1, to: 0.2, shown: 0.7 },
    { from: 0.7, to: 0.6, shown: 0.7 },
    { from: 1.2, to: 1.2 + 0.1, shown: 1.3 },
  ])('from $from to $to shows $shown', async ({ from, to, shown }) => {
    const zoom = await load();
    zoom.setConversationZoom('a', from);
    zoom.setConversationZoom('a', to);
    expect(zoom.conversationZoom('a')).toBe(shown);
    expect(storedFactors()).toEqual({ a: shown });
  });

  it('seven steps up from 1 end at 1.6 without drifting off one decimal', async () => {
    const zoom = await load();
    const seen: number[] = [];
    for (let i = 0; i < 7; i++) {
      zoom.setConversationZoom('a', zoom.conversationZoom('a') + zoom.zoomStep);
      seen.push(zoom.conversationZoom('a'));
    }
    expect(seen).toEqual([1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.6]);
  });

  it('back to 1 removes only that entry', async () => {
    const zoom = await load(JSON.stringify({ a: 1.3, b: 0.8 }));
    zoom.setConversationZoom('a', 1);
    expect(zoom.conversationZoom('a')).toBe(1);
    expect(storedFactors()).toEqual({ b: 0.8 });
  });

  it('redraws a reader only when its own factor changes', async () => {
    const zoom = await load();
    let renders = 0;
    function Reader() {
      renders++;
      return <i>{zoom.useConversationZoom('a')}</i>;
    }
    const shown = await show('/', <Reader />);
    act(() => zoom.setConversationZoom('a', 1.2));
    expect(shown.$('i')!.textContent).toBe('1.2');
    act(() => zoom.setConversationZoom('b', 1.4));
    act(() => zoom.setConversationZoom('a', 1.2));
    expect(renders).toBe(2);
    shown.unmount();
  });
});

describe('the stored factors', () => {
  it.each([
    { stored: 'not json', a: 1 },
    { stored: '[1.3]', a: 1 },
    { stored: '{"a":"1.3"}', a: 1 },
    { stored: '{"a":9}', a: 1.6 },
    { stored: '{"a":1.3}', a: 1.3 },
  ])('$stored reads a as $a', async ({ stored, a }) => {
    const zoom = await load(stored);
    expect(zoom.conversationZoom('a')).toBe(a);
  });

  it('are read once: a later change of the storage is not seen until the next load', async () => {
    const zoom = await load(JSON.stringify({ a: 1.3 }));
    expect(zoom.conversationZoom('a')).toBe(1.3);
    localStorage.setItem(KEY, JSON.stringify({ a: 0.8 }));
    expect(zoom.conversationZoom('a')).toBe(1.3);
  });
});

describe('the wheel over a conversation', () => {
  it.each([
    { keys: { ctrlKey: true }, deltaY: -100, fixed: false, factor: 1.1, prevented: true },
    { keys: { metaKey: true }, deltaY: 100, fixed: false, factor: 0.9, prevented: true },
    { keys: {}, deltaY: -100, fixed: false, factor: 1, prevented: false },
    { keys: { ctrlKey: true }, deltaY: -100, fixed: true, factor: 1, prevented: true },
  ])('with $keys and deltaY $deltaY, fixed $fixed, gives $factor', async ({ keys, deltaY, fixed, factor, prevented }) => {
    const zoom = await load();
    function View() {
      const ref = useRef<HTMLDivElement>(null);
      zoom.useWheelZoom(ref, 'a', fixed);
      return <div ref={ref} className="view" />;
    }
    const shown = await show('/', <View />);
    // The test DOM's WheelEvent drops the modifier keys, so they are set on the event itself.
    const event = Object.defineProperties(new WheelEvent('wheel', { deltaY, bubbles: true, cancelable: true }), {
      ctrlKey: { value: 'ctrlKey' in keys },
      metaKey: { value: 'metaKey' in keys },
    });
    act(() => void shown.$('.view')!.dispatchEvent(event));
    expect(zoom.conversationZoom('a')).toBe(factor);
    expect(event.defaultPrevented).toBe(prevented);
    shown.unmount();
  });
});
