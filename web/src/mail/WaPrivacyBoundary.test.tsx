import { act, useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import type { WaPrivacyEvent } from '../core/waScope';
import { setLanguage } from '../frame/i18n';
import { closeOverlay, currentOverlay, openOverlay, OverlayHost } from '../frame/overlays';
import { show, type Shown } from '../frame/testing/render';
import { WaChatScreen } from './WaChatScreen';
import { openWaOverlay, openWaOverlayAsync, WaPrivacyBoundary } from './WaPrivacyBoundary';
import type { WaCheck } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset, useWaSourceGuard } from '../frame/privacy/waPrivacyHooks';

let round = 0;
let A = '';
let shown: Shown | null = null;
beforeEach(() => {
  round += 1;
  A = `acct${round}`;
  shown?.unmount();
  shown = null;
  act(() => closeOverlay());
});

const privacy = (more: Partial<WaPrivacyEvent>, accountId = A) =>
  act(() => clientStore.invalidateWaPrivacy({ type: 'wa.privacy', accountId, ...more }));

const text = () => shown!.host.textContent;

describe('WaPrivacyBoundary', () => {
  let closes = 0;
  async function showBoundary() {
    closes = 0;
    shown = await show(
      '/',
      <WaPrivacyBoundary scope={{ accountId: A, jid: 'x' }} onClose={() => (closes += 1)}>
        <p>chat x</p>
      </WaPrivacyBoundary>,
    );
  }

  it('shows its children until its chat turns private, then calls onClose; other chats leave it be', async () => {
    await showBoundary();
    privacy({ jids: ['y'] });
    expect([text(), closes]).toEqual(['chat x', 0]);
    privacy({ jids: ['x'] });
    expect(text()).toBe('');
    expect(closes).toBeGreaterThan(0);
  });

  it('calls onClose at once for a chat that is already private', async () => {
    privacy({ reset: true });
    await showBoundary();
    expect([text(), closes]).toEqual(['', 1]);
  });
});

describe('openWaOverlay', () => {
  const dialog = (label: string) => (close: () => void) => (
    <button type="button" onClick={close}>
      {label}
    </button>
  );

  it('closes its dialog when the chat turns private, but not a dialog that replaced it', async () => {
    shown = await show('/', <OverlayHost />);
    act(() => openWaOverlay({ accountId: A, jid: 'x' }, dialog('share x')));
    expect(text()).toBe('share x');
    privacy({ jids: ['x'] });
    expect(currentOverlay()).toBeNull();

    let closeY = () => {};
    act(() =>
      openWaOverlay({ accountId: A, jid: 'y' }, (close) => {
        closeY = close;
        return dialog('share y')(close);
      }),
    );
    act(() => openOverlay(() => <p>newer</p>));
    privacy({ jids: ['y'] });
    act(() => closeY());
    expect(text()).toBe('newer');
  });

  it('opens nothing for a private chat', async () => {
    privacy({ jids: ['x'] });
    act(() => openWaOverlay({ accountId: A, jid: 'x' }, dialog('share x')));
    expect(currentOverlay()).toBeNull();
  });

  it('the async form completes on its own close, on privacy, and at once for a private chat', async () => {
    shown = await show('/', <OverlayHost />);
    const done: string[] = [];
    act(() => void openWaOverlayAsync({ accountId: A, jid: 'x' }, dialog('task x')).then(() => done.push('x')));
    await shown.press(shown.$('button'));
    act(() => void openWaOverlayAsync({ accountId: A, jid: 'y' }, dialog('task y')).then(() => done.push('y')));
    privacy({ jids: ['y'] });
    await act(async () => {
      await openWaOverlayAsync({ accountId: A, jid: 'y' }, dialog('task y again'));
      done.push('private');
    });
    expect(done).toEqual(['x', 'y', 'private']);
    expect(currentOverlay()).toBeNull();
  });
});

describe('useWaPrivacyReset', () => {
  it('hears only the events of its scope, every event without one, and tells the visibility', async () => {
    const heard: string[] = [];
    function Probe({ scope }: { scope?: { accountId: string; jid?: string } }) {
      const visible = useWaPrivacyReset((e) => heard.push(`${scope?.jid ?? 'all'}:${e.jids?.join() ?? 'reset'}`), scope);
      return <i>{String(visible)}</i>;
    }
    shown = await show(
      '/',
      <>
        <Probe scope={{ accountId: A, jid: 'x' }} />
        <Probe />
      </>,
    );
    privacy({ jids: ['z'] }, `${A}-other`);
    privacy({ jids: ['y'] });
    privacy({ jids: ['x'] });
    expect(heard).toEqual(['all:z', 'all:y', 'x:x', 'all:x']);
    expect(text()).toBe('falsetrue');
  });
});

describe('useWaSourceGuard', () => {
  let controls: { capture: () => WaCheck; visible: boolean; setSource: (s: string) => void; lost: number } | null = null;
  function Panel({ initial }: { initial: string }) {
    const [source, setSource] = useState(initial);
    const [lost, setLost] = useState(0);
    const { visible, capture } = useWaSourceGuard(source, () => setLost((n) => n + 1));
    controls = { capture, visible, setSource, lost };
    return null;
  }

  it('drops an answer after its chat turns private, after the source changes and after unmounting', async () => {
    shown = await show('/', <Panel initial={`wa:${A}:x`} />);
    const beforeOther = controls!.capture();
    privacy({ jids: ['y'] });
    expect([beforeOther(), controls!.visible, controls!.lost]).toEqual([true, true, 0]);
    privacy({ jids: ['x'] });
    expect([beforeOther(), controls!.visible, controls!.lost]).toEqual([false, false, 1]);

    act(() => controls!.setSource('c:1'));
    const beforeSwitch = controls!.capture();
    expect(controls!.visible).toBe(true);
    privacy({ reset: true });
    expect([beforeSwitch(), controls!.lost]).toEqual([true, 1]);
    act(() => controls!.setSource('c:2'));
    expect(beforeSwitch()).toBe(false);

    const beforeUnmount = controls!.capture();
    shown.unmount();
    shown = null;
    expect(beforeUnmount()).toBe(false);
  });
});

describe('the chat screen', () => {
  it('reads "Synchronizing privacy" after a reset of its account and "unavailable" for a chat turned private', async () => {
    setLanguage('en');
    const asked = vi.spyOn(clientStore, 'request').mockReturnValue(new Promise(() => undefined));
    shown = await show('/', <WaChatScreen accountId={A} jid="x@s.whatsapp.net" />);
    const status = () => shown!.$('[role="status"]')?.textContent ?? null;
    // Signed out, the account is not among the user's: nothing of the chat shows.
    expect(status()).toBe('Synchronizing privacy');
    privacy({ jids: ['x@s.whatsapp.net'] });
    expect(status()).toBe('This WhatsApp conversation is unavailable.');
    privacy({ reset: true });
    expect(status()).toBe('Synchronizing privacy');
    setLanguage(null);
    asked.mockRestore();
  });
});
