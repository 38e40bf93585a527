import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clampMenuPosition, ContextMenuHost, submenuPosition } from './ContextMenuHost';
import { closeContextMenu, contextMenuOpener, contextMenuProps, currentContextMenu, openContextMenu, type MenuItem } from './contextMenu';
import { Modal } from './Modal';
import { closeOverlay, currentOverlay, openOverlay, openOverlayAsync, OverlayHost } from './overlay';
import { setPaperHost } from './paper';
import { setLanguage } from '../i18n';
import { showToast, ToastHost } from './toasts';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let host: HTMLDivElement;
let root: Root;

beforeEach(async () => {
  setLanguage('es');
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () =>
    root.render(
      <>
        <ContextMenuHost />
        <OverlayHost />
        <ToastHost />
      </>,
    ),
  );
});

afterEach(async () => {
  await act(async () => {
    for (const x of document.querySelectorAll<HTMLElement>('.toast-x')) x.click();
    closeOverlay();
    closeContextMenu();
    setPaperHost(null);
  });
  await act(async () => root.unmount());
  host.remove();
  vi.useRealTimers();
});

const press = (el: Element, type: string, init: MouseEventInit = {}) =>
  el.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, ...init }));

describe('overlays', () => {
  it('replaces a dialog without closing it: its onClose is not called and its async result never completes', async () => {
    const firstClose = vi.fn();
    let firstDone = false;
    await act(async () => {
      void openOverlayAsync(() => <Modal title="Uno" onClose={firstClose} />).then(() => {
        firstDone = true;
      });
    });
    let secondDone = false;
    let keptClose: (() => void) | undefined;
    await act(async () => {
      void openOverlayAsync((close) => {
        keptClose = close;
        return <Modal title="Dos" onClose={close} />;
      }).then(() => {
        secondDone = true;
      });
    });
    expect(host.querySelectorAll('.modal')).toHaveLength(1);
    expect(host.querySelector('.modal')?.getAttribute('aria-label')).toBe('Dos');
    await act(async () => keptClose?.());
    expect(currentOverlay()).toBeNull();
    expect(secondDone).toBe(true);
    expect(firstDone).toBe(false);
    expect(firstClose).not.toHaveBeenCalled();
  });

  it('a close function kept by an old dialog closes whatever dialog is current', async () => {
    let oldClose: (() => void) | undefined;
    await act(async () =>
      openOverlay((close) => {
        oldClose = close;
        return <Modal title="Viejo" onClose={close} />;
      }),
    );
    await act(async () => openOverlay((close) => <Modal title="Nuevo" onClose={close} />));
    await act(async () => oldClose?.());
    expect(host.querySelector('.modal')).toBeNull();
  });

  it('closes on the close button, on Escape and on a press on the backdrop, not on a press in the panel', async () => {
    const onClose = vi.fn();
    await act(async () => openOverlay(() => <Modal title="Diálogo" onClose={onClose}><p className="inside">x</p></Modal>));
    const modal = host.querySelector('.modal')!;
    expect(modal.getAttribute('role')).toBe('dialog');
    expect(modal.getAttribute('aria-modal')).toBe('true');
    const close = modal.querySelector('.row .icon-btn')!;
    expect(close.getAttribute('aria-label')).toBe('Cerrar');
    expect(modal.querySelector('h3.grow')?.textContent).toBe('Diálogo');

    // A drag that starts in the panel and ends on the backdrop: the press is on the panel.
    press(modal.querySelector('.inside')!, 'mousedown');
    press(host.querySelector('.overlay')!, 'mouseup');
    press(host.querySelector('.overlay')!, 'click');
    expect(onClose).not.toHaveBeenCalled();

    press(host.querySelector('.overlay')!, 'mousedown');
    expect(onClose).toHaveBeenCalledTimes(1);
    press(close, 'click');
    expect(onClose).toHaveBeenCalledTimes(2);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('gives Escape to the innermost dialog only, which may refuse it while busy', async () => {
    const outer = vi.fn();
    const inner = vi.fn();
    const nested = (busy: boolean) => (
      <Modal title="Perfil" onClose={outer}>
        <Modal title="Recorte" onClose={() => (busy ? undefined : inner())} />
      </Modal>
    );
    await act(async () => openOverlay(() => nested(true)));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect([outer.mock.calls.length, inner.mock.calls.length]).toEqual([0, 0]);
    await act(async () => openOverlay(() => nested(false)));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect([outer.mock.calls.length, inner.mock.calls.length]).toEqual([0, 1]);
  });
});

describe('context menus', () => {
  it('keeps a list at least 6 px inside the window, the top-left corner winning when it cannot fit', () => {
    expect(clampMenuPosition(1270, 790, 240, 200, 1280, 800)).toEqual({ x: 1034, y: 594 });
    expect(clampMenuPosition(2, 3, 100, 100, 1280, 800)).toEqual({ x: 6, y: 6 });
    expect(clampMenuPosition(50, 50, 2000, 2000, 1280, 800)).toEqual({ x: 6, y: 6 });
    expect(submenuPosition({ left: 100, right: 330, top: 40 }, 1280)).toEqual({ x: 326, y: 34 });
    expect(submenuPosition({ left: 1000, right: 1230, top: 40 }, 1280)).toEqual({ x: 784, y: 34 });
  });

  it('places a menu opened at the bottom-right corner fully inside the window before it paints', async () => {
    const size = (value: number) =>
      function (this: HTMLElement) {
        return this.classList.contains('ctx-menu') ? value : 0;
      };
    const width = vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(size(240));
    const height = vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(size(120));
    await act(async () => openContextMenu(window.innerWidth, window.innerHeight, [{ label: 'Uno' }]));
    const menu = host.querySelector<HTMLElement>('.ctx-menu')!;
    expect(menu.style.left).toBe(`${window.innerWidth - 246}px`);
    expect(menu.style.top).toBe(`${window.innerHeight - 126}px`);
    expect(document.activeElement).toBe(menu);
    width.mockRestore();
    height.mockRestore();
  });

  it('drops unlabelled entries and renders dividers, hints, submenus and danger entries', async () => {
    await act(async () =>
      openContextMenu(10, 10, [
        { label: 'Abrir', icon: '↗', hint: '✓' },
        { icon: 'sin nombre' },
        { divider: true },
        { label: 'Más', items: [{ label: 'Otro' }] },
        { label: 'Salir', danger: true },
      ]),
    );
    expect(currentContextMenu()?.items).toHaveLength(4);
    const entries = [...host.querySelectorAll('.ctx-menu > *')];
    expect(entries.map((e) => e.className)).toEqual(['ctx-item', 'ctx-sep', 'ctx-item', 'ctx-item is-danger']);
    expect(entries[0].querySelector('.ctx-hint')?.textContent).toBe('✓');
    expect(entries[2].getAttribute('aria-haspopup')).toBe('menu');
    expect(entries.map((e) => e.getAttribute('data-mi'))).toEqual(['0', '1', '2', '3']);
  });

  it('moves with the arrows, wrapping and skipping dividers and disabled entries, and runs the entry on Enter', async () => {
    const chosen = vi.fn();
    await act(async () =>
      openContextMenu(10, 10, [
        { label: 'A', onSelect: () => chosen('A') },
        { divider: true },
        { label: 'B', disabled: true },
        { label: 'C', onSelect: () => chosen('C') },
      ]),
    );
    const menu = host.querySelector<HTMLElement>('.ctx-menu')!;
    const key = async (k: string) => act(async () => void menu.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true })));
    const activeLabel = () => host.querySelector('.ctx-item.is-active .grow')?.textContent;
    await key('ArrowUp');
    expect(activeLabel()).toBe('C');
    await key('ArrowDown');
    expect(activeLabel()).toBe('A');
    await key('ArrowDown');
    expect(activeLabel()).toBe('C');
    await key('ArrowDown');
    expect(activeLabel()).toBe('A');
    await key('Enter');
    expect(chosen).toHaveBeenCalledWith('A');
    expect(host.querySelector('.ctx-menu')).toBeNull();
  });

  it('choosing an entry of a second-level submenu closes the whole menu', async () => {
    const chosen = vi.fn();
    await act(async () =>
      openContextMenu(10, 10, [
        { label: 'Estado', items: [{ label: 'Ocupado', items: [{ label: 'Una hora', onSelect: chosen }] }] },
      ]),
    );
    await act(async () => press(host.querySelector('.ctx-item')!, 'click'));
    const second = host.querySelectorAll('.ctx-menu')[1].querySelector('.ctx-item')!;
    await act(async () => press(second, 'click'));
    expect(host.querySelectorAll('.ctx-menu')).toHaveLength(3);
    await act(async () => press(host.querySelectorAll('.ctx-menu')[2].querySelector('.ctx-item')!, 'click'));
    expect(chosen).toHaveBeenCalledTimes(1);
    expect(host.querySelector('.ctx-menu')).toBeNull();
    expect(currentContextMenu()).toBeNull();
  });

  it('ArrowLeft closes only the submenu; Escape and a press outside close everything', async () => {
    await act(async () => openContextMenu(10, 10, [{ label: 'Sonido', items: [{ label: 'Pop' }] }]));
    const menu = host.querySelector<HTMLElement>('.ctx-menu')!;
    await act(async () => void menu.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowDown', bubbles: true })));
    await act(async () => void menu.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true })));
    const sub = host.querySelectorAll<HTMLElement>('.ctx-menu')[1];
    expect(document.activeElement).toBe(sub);
    await act(async () => void sub.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', bubbles: true })));
    expect(host.querySelectorAll('.ctx-menu')).toHaveLength(1);
    await act(async () => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(host.querySelector('.ctx-menu')).toBeNull();

    await act(async () => openContextMenu(10, 10, [{ label: 'Uno' }]));
    await act(async () => void document.body.dispatchEvent(new Event('pointerdown', { bubbles: true })));
    expect(currentContextMenu()).toBeNull();
  });

  it('opens a right click made at 0,0 16 px inside the element, at its vertical middle', () => {
    const el = document.createElement('div');
    vi.spyOn(el, 'getBoundingClientRect').mockReturnValue({ left: 100, top: 200, height: 40, width: 50 } as DOMRect);
    const { onContextMenu } = contextMenuProps(() => [{ label: 'Uno' }]);
    const preventDefault = vi.fn();
    const stopPropagation = vi.fn();
    onContextMenu({ clientX: 0, clientY: 0, currentTarget: el, preventDefault, stopPropagation } as never);
    expect(currentContextMenu()).toMatchObject({ x: 116, y: 220 });
    expect(preventDefault).toHaveBeenCalled();
    expect(stopPropagation).toHaveBeenCalled();
    onContextMenu({ clientX: 5, clientY: 7, currentTarget: el, preventDefault, stopPropagation } as never);
    expect(currentContextMenu()).toMatchObject({ x: 5, y: 7 });
    closeContextMenu();
  });

  it('opens fetched items where the right click was once they come, and says why when they never do', async () => {
    const el = document.createElement('div');
    let arrive: (items: MenuItem[]) => void = () => {};
    const click = { clientX: 30, clientY: 40, currentTarget: el, preventDefault: vi.fn(), stopPropagation: vi.fn() } as never;
    contextMenuOpener(() => new Promise<MenuItem[]>((resolve) => (arrive = resolve)))(click);
    expect(currentContextMenu()).toBeNull();
    await act(async () => arrive([{ label: 'Uno' }]));
    expect(currentContextMenu()).toMatchObject({ x: 30, y: 40, items: [{ label: 'Uno' }] });
    closeContextMenu();

    await act(async () => contextMenuOpener(() => Promise.reject(new Error('sin red')))(click));
    expect(currentContextMenu()).toBeNull();
    expect(host.querySelector('.toast')?.textContent).toContain('sin red');
  });

  it.each([
    [10, true],
    [11, false],
  ])('a long press that moves %i px opens a menu: %s', (moved, opens) => {
    vi.useFakeTimers();
    const props = contextMenuProps(() => [{ label: 'Uno' }]);
    const touch = (x: number, y: number) => ({ touches: [{ clientX: x, clientY: y }] }) as never;
    props.onTouchStart(touch(50, 50));
    props.onTouchMove(touch(50, 50 + moved));
    vi.advanceTimersByTime(479);
    expect(currentContextMenu()).toBeNull();
    vi.advanceTimersByTime(1);
    expect(currentContextMenu() !== null).toBe(opens);
    if (opens) expect(currentContextMenu()).toMatchObject({ x: 50, y: 50 });
    closeContextMenu();
  });

  it('a touch end before the time opens nothing', () => {
    vi.useFakeTimers();
    const props = contextMenuProps(() => [{ label: 'Uno' }] as MenuItem[]);
    props.onTouchStart({ touches: [{ clientX: 1, clientY: 1 }] } as never);
    props.onTouchEnd();
    vi.advanceTimersByTime(1000);
    expect(currentContextMenu()).toBeNull();
  });
});

describe('toasts', () => {
  it('keeps the last three and removes each 3,200 ms after it was shown unless a longer time was given', async () => {
    vi.useFakeTimers();
    await act(async () => {
      showToast('uno');
      vi.advanceTimersByTime(100);
      showToast('dos');
      showToast('tres', undefined, 10_000);
      showToast('cuatro');
    });
    const texts = () => [...host.querySelectorAll('.toast .grow')].map((t) => t.textContent);
    expect(texts()).toEqual(['dos', 'tres', 'cuatro']);
    const box = host.querySelector('.toasts')!;
    expect(box.getAttribute('role')).toBe('status');
    expect(box.getAttribute('aria-live')).toBe('polite');
    await act(async () => void vi.advanceTimersByTime(3199));
    expect(texts()).toEqual(['dos', 'tres', 'cuatro']);
    await act(async () => void vi.advanceTimersByTime(1));
    expect(texts()).toEqual(['tres']);
    await act(async () => void vi.advanceTimersByTime(10_000));
    expect(texts()).toEqual([]);
  });

  it('runs an action and then dismisses the toast; the close button dismisses it too', async () => {
    const run = vi.fn();
    await act(async () => {
      showToast('Archivado', { label: 'Deshacer', run });
      showToast('Otro');
    });
    const first = host.querySelectorAll('.toast')[0];
    await act(async () => press(first.querySelector('button:not(.toast-x)')!, 'click'));
    expect(run).toHaveBeenCalledTimes(1);
    expect(host.querySelectorAll('.toast')).toHaveLength(1);
    const x = host.querySelector('.toast-x')!;
    expect(x.getAttribute('title')).toBe('Cerrar');
    await act(async () => press(x, 'click'));
    expect(host.querySelectorAll('.toast')).toHaveLength(0);
  });

  it('shows inside the paper host while one is set, and in the page again after', async () => {
    const paper = document.createElement('section');
    document.body.append(paper);
    await act(async () => {
      setPaperHost(paper);
      showToast('En la llamada');
    });
    expect(paper.querySelector('.on-paper.overlay-in-host .toast')?.textContent).toContain('En la llamada');
    expect(host.querySelector('.toast')).toBeNull();
    await act(async () => setPaperHost(null));
    expect(host.querySelector('.toast')?.textContent).toContain('En la llamada');
    expect(paper.querySelector('.toast')).toBeNull();
    paper.remove();
  });
});
