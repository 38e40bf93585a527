import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import './overlays.css';
import { closeContextMenu, contextMenuStore, type MenuItem } from './contextMenu';
import { PaperPortal } from './paper';
import { useTinyStore } from './tinyStore';

const EDGE = 6;

/** Keeps a box of w × h at least 6 px inside the window; the top-left corner wins when it cannot fit. */
export function clampMenuPosition(x: number, y: number, w: number, h: number, width: number, height: number) {
  return {
    x: Math.max(EDGE, Math.min(x, width - w - EDGE)),
    y: Math.max(EDGE, Math.min(y, height - h - EDGE)),
  };
}

/** Where a submenu opens beside its item's rectangle, before clamping. */
export function submenuPosition(r: { left: number; right: number; top: number }, windowWidth: number) {
  return { x: r.right + 220 < windowWidth ? r.right - 4 : r.left - 216, y: r.top - 6 };
}

const selectable = (item: MenuItem) => !item.divider && !item.disabled;

function step(items: readonly MenuItem[], from: number | null, direction: 1 | -1): number | null {
  const n = items.length;
  if (!items.some(selectable)) return from;
  let i = from === null ? (direction === 1 ? -1 : n) : from;
  for (let k = 0; k < n; k++) {
    i = (i + direction + n) % n;
    if (selectable(items[i])) return i;
  }
  return from;
}

interface ListProps {
  items: MenuItem[];
  x: number;
  y: number;
  depth: number;
  onDone: () => void;
  /** A submenu opened from the keyboard takes the focus, so its keys reach it. */
  takeFocus?: boolean;
}

export function ContextMenuList({ items, x, y, depth, onDone, takeFocus = depth === 0 }: ListProps) {
  const ref = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState({ x, y });
  const [active, setActive] = useState<number | null>(null);
  const [sub, setSub] = useState<{ index: number; x: number; y: number; byKey: boolean } | null>(null);

  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    // Layout sizes, not the box as the entrance animation scales it.
    setPlace(clampMenuPosition(x, y, el.offsetWidth, el.offsetHeight, window.innerWidth, window.innerHeight));
    if (takeFocus) el.focus({ preventScroll: true });
  }, [x, y, depth, takeFocus]);

  const entry = (index: number) => ref.current?.querySelector<HTMLElement>(`:scope > [data-mi="${index}"]`) ?? null;

  const openSub = (index: number, byKey = false) => {
    const el = entry(index);
    if (!el) return;
    if (sub?.index === index && !byKey) return;
    setSub({ index, byKey, ...submenuPosition(el.getBoundingClientRect(), window.innerWidth) });
  };

  const activate = (index: number, byKey = false) => {
    const item = items[index];
    if (!item || item.divider || item.disabled) return;
    if (item.items) {
      openSub(index, byKey);
      return;
    }
    closeContextMenu();
    item.onSelect?.();
  };

  const moveTo = (index: number | null) => {
    setActive(index);
    if (index !== null) entry(index)?.scrollIntoView({ block: 'nearest' });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    switch (event.key) {
      case 'ArrowDown':
        moveTo(step(items, active, 1));
        break;
      case 'ArrowUp':
        moveTo(step(items, active, -1));
        break;
      case 'Enter':
      case ' ':
        if (active !== null) activate(active, true);
        break;
      case 'ArrowRight':
        if (active !== null && items[active]?.items) openSub(active, true);
        break;
      case 'ArrowLeft':
        if (depth > 0) onDone();
        break;
      case 'Escape':
        closeContextMenu();
        break;
      default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
  };

  const subItems = sub ? items[sub.index]?.items : undefined;
  return (
    <>
      <div
        ref={ref}
        className="ctx-menu"
        role="menu"
        tabIndex={-1}
        style={{ left: place.x, top: place.y }}
        onKeyDown={onKeyDown}
        onContextMenu={(event) => event.preventDefault()}
      >
        {items.map((item, index) =>
          item.divider ? (
            <div key={index} className="ctx-sep" role="separator" data-mi={index} />
          ) : (
            <button
              key={index}
              type="button"
              role="menuitem"
              data-mi={index}
              aria-haspopup={item.items ? 'menu' : undefined}
              disabled={item.disabled}
              className={`ctx-item${item.danger ? ' is-danger' : ''}${active === index ? ' is-active' : ''}`}
              onMouseEnter={() => {
                setActive(index);
                if (item.items) openSub(index);
                else setSub(null);
              }}
              onClick={() => activate(index)}
            >
              <span className="ctx-ico">{item.icon ?? ''}</span>
              <span className="grow">{item.label}</span>
              {item.hint ? <span className="ctx-hint">{item.hint}</span> : null}
              {item.items ? <span className="ctx-hint">›</span> : null}
            </button>
          ),
        )}
      </div>
      {sub && subItems ? (
        <ContextMenuList
          key={sub.index}
          items={subItems}
          x={sub.x}
          y={sub.y}
          depth={depth + 1}
          takeFocus={sub.byKey}
          onDone={() => {
            setSub(null);
            ref.current?.focus({ preventScroll: true });
          }}
        />
      ) : null}
    </>
  );
}

const menuKeys = new WeakMap<object, number>();
let menuCount = 0;
/** Every opening is a new list, even at the same point. */
function menuKey(menu: object): number {
  let key = menuKeys.get(menu);
  if (key === undefined) {
    key = ++menuCount;
    menuKeys.set(menu, key);
  }
  return key;
}

const insideMenu = (target: EventTarget | null) => target instanceof Element && target.closest('.ctx-menu') !== null;

export function ContextMenuHost() {
  const menu = useTinyStore(contextMenuStore);
  const open = menu !== null;
  useEffect(() => {
    if (!open) return;
    const onOutside = (event: Event) => {
      if (!insideMenu(event.target)) closeContextMenu();
    };
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') closeContextMenu();
    };
    const onResize = () => closeContextMenu();
    const passive = { capture: true, passive: true } as const;
    window.addEventListener('pointerdown', onOutside, true);
    window.addEventListener('keydown', onKey);
    window.addEventListener('resize', onResize);
    window.addEventListener('wheel', onOutside, passive);
    window.addEventListener('touchmove', onOutside, passive);
    return () => {
      window.removeEventListener('pointerdown', onOutside, true);
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('resize', onResize);
      window.removeEventListener('wheel', onOutside, passive);
      window.removeEventListener('touchmove', onOutside, passive);
    };
  }, [open]);
  if (!menu) return null;
  return (
    <PaperPortal>
      <ContextMenuList key={menuKey(menu)} items={menu.items} x={menu.x} y={menu.y} depth={0} onDone={closeContextMenu} />
    </PaperPortal>
  );
}
