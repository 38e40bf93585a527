import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installShellStandIn, type ShellStandIn } from '../core/testing/shellStandIn';
import { CALL_MINI_EVENT } from '../frame/desktop/windowEvents';
import type { CallPhase, LiveCall } from './liveCallState';

const call = { id: 'k1', conversationId: 'c1', kind: 'video' as const };
const liveCall = (phase: CallPhase): LiveCall => ({
  call, phase, muted: false, camera: true, tiles: [], screens: [], sharing: false, captions: [], speaking: [],
  mutedUsers: [], audioInput: '', audioOutput: '', error: null, guest: false,
});

async function inShell() {
  const shell = installShellStandIn(window, { window: { x: 10, y: 20 } });
  vi.resetModules();
  const liveState = await import('./liveCallState');
  const { watchCallMini } = await import('./callMiniWindow');
  return { shell, liveState, stop: watchCallMini(), fire: () => window.dispatchEvent(new Event(CALL_MINI_EVENT)) };
}

const isMini = () => document.documentElement.classList.contains('call-mini');
const settle = async () => {
  await vi.dynamicImportSettled();
  await new Promise((done) => setTimeout(done, 0));
};

describe('the call mini window', () => {
  let stop = () => {};
  let shell: ShellStandIn;

  beforeEach(() => {
    document.documentElement.className = '';
  });
  afterEach(() => {
    stop();
    delete (window as { __TOLMUR_SHELL__?: unknown }).__TOLMUR_SHELL__;
  });

  it('opens for a live call and gives way to the normal window when the call ends', async () => {
    const page = await inShell();
    ({ stop, shell } = page);
    page.liveState.publishCall(liveCall('live'));
    page.fire();
    await settle();
    expect(isMini()).toBe(true);
    expect(shell.window).toMatchObject({ width: 400, height: 340, alwaysOnTop: true });

    page.liveState.publishCall(liveCall('ended'));
    page.liveState.publishCall(null);
    await settle();
    expect(isMini()).toBe(false);
    expect(shell.window).toMatchObject({ width: 1280, height: 820, x: 10, y: 20, alwaysOnTop: false });
    expect(shell.calls.filter((c) => c.cmd === 'plugin:window|set_focus')).toHaveLength(1);
  });

  it.each<[string, 'ended' | null]>([
    ['without a call', null],
    ['once the call ended', 'ended'],
  ])('stays as it is %s', async (_name, phase) => {
    const page = await inShell();
    ({ stop, shell } = page);
    if (phase) page.liveState.publishCall(liveCall(phase));
    page.fire();
    await settle();
    expect(isMini()).toBe(false);
    expect(shell.calls.filter((c) => c.cmd.startsWith('plugin:window|'))).toEqual([]);
  });

  it('opens once however often the event comes', async () => {
    const page = await inShell();
    ({ stop, shell } = page);
    page.liveState.publishCall(liveCall('connecting'));
    page.fire();
    await settle();
    page.fire();
    await settle();
    expect(shell.calls.filter((c) => c.cmd === 'plugin:window|scale_factor')).toHaveLength(1);
  });
});
