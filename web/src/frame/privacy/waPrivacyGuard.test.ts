import { beforeEach, describe, expect, it } from 'vitest';
import { clientStore } from '../../core/store/clientStore';
import type { WaPrivacyEvent } from '../../core/waScope';
import { knownPaneKeys, loadPaneGrid } from '../grid/paneGridStore';
import { setLanguage } from '../i18n';
import { closeContextMenu, currentContextMenu, openContextMenu, type MenuItem } from '../overlays';
import {
  captureWaGuard,
  guardWaMenuItems,
  openWaContextMenu,
  parseWaSource,
  waContextMenuProps,
  waPrivacyEventMatches,
  waPrivacySyncText,
  waSourceGuard,
  waUnavailableText,
  waVisibilityGuard,
} from './waPrivacyGuard';

// Privacy states outlive a test in the one store of the page: every test takes fresh account ids.
let round = 0;
let A = '';
let B = '';
beforeEach(() => {
  round += 1;
  A = `a${round}`;
  B = `b${round}`;
  closeContextMenu();
});

const privacy = (accountId: string, more: Partial<WaPrivacyEvent> = {}) =>
  clientStore.invalidateWaPrivacy({ type: 'wa.privacy', accountId, ...more });

describe('parseWaSource', () => {
  it.each([
    ['wa:a1:c:2', { accountId: 'a1', jid: 'c:2' }],
    ['wa:a1:123@s.whatsapp.net', { accountId: 'a1', jid: '123@s.whatsapp.net' }],
    ['wa::x', null],
    ['wa:a1:', null],
    ['wa:a1', null],
    ['c:x', null],
    ['', null],
  ])('%j gives %j', (key, scope) => {
    expect(parseWaSource(key)).toEqual(scope);
  });
});

describe('waPrivacyEventMatches', () => {
  const event = (more: Partial<WaPrivacyEvent>): WaPrivacyEvent => ({ type: 'wa.privacy', accountId: 'A', ...more });
  it.each([
    ['a reset, any chat of the account', event({ reset: true }), { accountId: 'A', jid: 'y' }, true],
    ['a chat event, the whole account', event({ jids: ['x'] }), { accountId: 'A' }, true],
    ['a chat event, that chat', event({ jids: ['w', 'x'] }), { accountId: 'A', jid: 'x' }, true],
    ['a chat event, another chat', event({ jids: ['x'] }), { accountId: 'A', jid: 'y' }, false],
    ['an event without chats, a chat', event({}), { accountId: 'A', jid: 'y' }, false],
    ['a reset, another account', event({ reset: true }), { accountId: 'B' }, false],
  ])('%s: %s', (_name, e, scope, expected) => {
    expect(waPrivacyEventMatches(e, scope)).toBe(expected);
  });
});

describe('guards taken before an await', () => {
  it.each([
    ['no account, an event of another account', () => waVisibilityGuard(), () => privacy(B, { jids: ['z'] }), false],
    ['an account, an event naming another chat of it', () => waVisibilityGuard(A), () => privacy(A, { jids: ['x'] }), false],
    ['an account, an event of another account', () => waVisibilityGuard(A), () => privacy(B, { reset: true }), true],
    ['chat y, an event naming x', () => waVisibilityGuard(A, 'y'), () => privacy(A, { jids: ['x'] }), true],
    ['chat x, an event naming x', () => waVisibilityGuard(A, 'x'), () => privacy(A, { jids: ['x'] }), false],
    ['chat y, a reset of its account', () => waVisibilityGuard(A, 'y'), () => privacy(A, { reset: true }), false],
    ['a "wa:" source, an event naming its chat', () => waSourceGuard(`wa:${A}:c:1`), () => privacy(A, { jids: ['c:1'] }), false],
    ['a conversation source, a reset', () => waSourceGuard('c:1'), () => privacy(A, { reset: true }), true],
  ])('%s: passes %s', (_name, take, change, expected) => {
    const check = take();
    expect(check()).toBe(true);
    change();
    expect(check()).toBe(expected);
  });

  it('fails for a chat already private when it is taken, and after a session change or a moved extra value', () => {
    privacy(A, { jids: ['x'] });
    expect(waVisibilityGuard(A, 'x')()).toBe(false);

    let session = '1:u1';
    let extra = 0;
    const store = { getSessionIdentity: () => session, getWaPrivacyIdentity: () => 'same', isWaChatVisible: () => true };
    const bySession = captureWaGuard(store, { accountId: 'A', jid: 'x' });
    const byExtra = captureWaGuard(store, undefined, () => extra);
    session = '2:u1';
    extra = 1;
    expect([bySession(), byExtra()]).toEqual([false, false]);
  });
});

describe('guarded menus', () => {
  function counted() {
    const ran: string[] = [];
    const items: MenuItem[] = [
      { label: 'Top', onSelect: () => ran.push('top') },
      { label: 'More', items: [{ label: 'Inner', onSelect: () => ran.push('inner') }] },
    ];
    const run = (list: MenuItem[]) => {
      list[0]!.onSelect!();
      list[1]!.items![0]!.onSelect!();
    };
    return { ran, items, run };
  }

  it('an item of a chat that turned private while the menu was open does nothing, submenus too', () => {
    const { ran, items, run } = counted();
    const guarded = guardWaMenuItems({ accountId: A, jid: 'x' }, items);
    privacy(A, { jids: ['y'] });
    run(guarded);
    expect(ran).toEqual(['top', 'inner']);
    privacy(A, { jids: ['x'] });
    run(guarded);
    expect(ran).toEqual(['top', 'inner']);
  });

  it('a privacy event closes the open menu of a matching chat only, and never a menu that replaced it', () => {
    openWaContextMenu({ accountId: A, jid: 'x' }, 10, 20, [{ label: 'Copy', onSelect: () => undefined }]);
    expect(currentContextMenu()).toMatchObject({ x: 10, y: 20 });
    privacy(B, { reset: true });
    privacy(A, { jids: ['y'] });
    expect(currentContextMenu()).not.toBeNull();
    privacy(A, { jids: ['x'] });
    expect(currentContextMenu()).toBeNull();

    openWaContextMenu({ accountId: A, jid: 'z' }, 1, 1, [{ label: 'Copy', onSelect: () => undefined }]);
    openContextMenu(5, 5, [{ label: 'Other', onSelect: () => undefined }]);
    privacy(A, { reset: true });
    expect(currentContextMenu()?.items[0]?.label).toBe('Other');
  });

  it('opens no menu for a private chat', () => {
    privacy(A, { jids: ['x'] });
    openWaContextMenu({ accountId: A, jid: 'x' }, 1, 1, [{ label: 'Copy', onSelect: () => undefined }]);
    expect(currentContextMenu()).toBeNull();
  });

  it('a right-click menu is empty for a private chat, and is closed by its chat turning private', async () => {
    const rightClick = () => {
      const target = document.createElement('div');
      const event = { preventDefault() {}, stopPropagation() {}, clientX: 30, clientY: 40, currentTarget: target };
      waContextMenuProps({ accountId: A, jid: 'x' }, () => [{ label: 'Copy', onSelect: () => undefined }]).onContextMenu(
        event as unknown as Parameters<ReturnType<typeof waContextMenuProps>['onContextMenu']>[0],
      );
    };
    rightClick();
    await Promise.resolve();
    expect(currentContextMenu()?.items.map((i) => i.label)).toEqual(['Copy']);
    privacy(A, { jids: ['x'] });
    expect(currentContextMenu()).toBeNull();
    rightClick();
    expect(currentContextMenu()?.items ?? []).toEqual([]);
  });
});

describe('the reaction to a privacy event', () => {
  beforeEach(() => {
    localStorage.clear();
  });

  it('closes the grid panes of the chats it names, and all of an account on a reset', () => {
    const panes = [`wa:${A}:x`, `wa:${A}:y`, `wa:${B}:x`, 'c1'];
    localStorage.setItem('tolmur:split', JSON.stringify(panes));
    loadPaneGrid();
    // The grid adds its own tasks pane, which no privacy event concerns.
    const known = () => knownPaneKeys().filter((key) => key !== 'tasks:');
    expect(known()).toEqual(panes);
    privacy(A, { jids: ['x'] });
    expect(known()).toEqual([`wa:${A}:y`, `wa:${B}:x`, 'c1']);
    privacy(A, { reset: true });
    expect(known()).toEqual([`wa:${B}:x`, 'c1']);
  });
});

describe('status texts', () => {
  it.each([
    ['es', 'Sincronizando privacidad', 'Esta conversación de WhatsApp no está disponible.'],
    ['en', 'Synchronizing privacy', 'This WhatsApp conversation is unavailable.'],
  ] as const)('in %s', (language, sync, unavailable) => {
    setLanguage(language);
    expect([waPrivacySyncText(), waUnavailableText()]).toEqual([sync, unavailable]);
    setLanguage(null);
  });
});
