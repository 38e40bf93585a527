// One look at the page as it stands, run inside it: every fault a user would see at this size and in
// this theme, as one line each. It is handed to page.evaluate, so it uses nothing from outside itself.

export interface ProbeOptions {
  /** Selectors of boxes the layout cuts on purpose (an ellipsis, a strip that scrolls sideways). */
  cut: string[];
  /** Characters to check besides the page's own (the dictionaries' texts), in the page's text font. */
  extraCharacters: string;
}

export function probePage({ cut, extraCharacters }: ProbeOptions): string[] {
  const faults: string[] = [];
  const vw = document.documentElement.clientWidth;
  const vh = document.documentElement.clientHeight;
  const SLACK = 1;

  const describe = (el: Element): string => {
    const text = (el.getAttribute('aria-label') || el.getAttribute('title') || el.textContent || '').replace(/\s+/g, ' ').trim().slice(0, 40);
    const cls = typeof el.className === 'string' && el.className ? `.${el.className.trim().split(/\s+/).join('.')}` : '';
    return `${el.tagName.toLowerCase()}${cls}${text ? ` "${text}"` : ''}`;
  };
  const isCut = (el: Element) => cut.some((s) => el.closest(s));
  const shown = (el: Element): boolean => {
    const style = getComputedStyle(el);
    if (style.visibility !== 'visible' || Number(style.opacity) === 0) return false;
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0;
  };

  interface Box {
    left: number;
    top: number;
    right: number;
    bottom: number;
  }
  const clip = (a: Box, b: Box): Box => ({
    left: Math.max(a.left, b.left),
    top: Math.max(a.top, b.top),
    right: Math.min(a.right, b.right),
    bottom: Math.min(a.bottom, b.bottom),
  });
  const empty = (b: Box) => b.right - b.left <= 0.5 || b.bottom - b.top <= 0.5;

  /**
   * The part of a box that shows: what every scrolling or clipping ancestor leaves of it. An ancestor
   * that hides overflow without scrolling cuts the control out of reach, which is itself a fault.
   */
  const visiblePart = (el: Element): { box: Box; cutBy: Element | null } => {
    let box: Box = el.getBoundingClientRect();
    let cutBy: Element | null = null;
    const fixed = getComputedStyle(el).position === 'fixed';
    for (let up = el.parentElement; up && up !== document.body && !fixed; up = up.parentElement) {
      const style = getComputedStyle(up);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') {
        if (style.position === 'fixed') break;
        continue;
      }
      const r = up.getBoundingClientRect();
      const scrolls = /auto|scroll/.test(style.overflowX + style.overflowY) && (up.scrollHeight > up.clientHeight + 1 || up.scrollWidth > up.clientWidth + 1);
      const inside = clip(box, r);
      if (!scrolls && !cutBy && (box.left < r.left - SLACK || box.right > r.right + SLACK || box.top < r.top - SLACK || box.bottom > r.bottom + SLACK) && !empty(inside)) cutBy = up;
      box = inside;
      if (style.position === 'fixed') break;
    }
    return { box, cutBy };
  };

  // A sideways scroll bar on the whole window: something runs off its right edge.
  if (document.documentElement.scrollWidth > vw + SLACK) faults.push(`the page scrolls sideways: ${document.documentElement.scrollWidth}px in a ${vw}px window`);

  // Layers that lie over the page: a dialog, a menu, a panel that covers a narrow window's chat.
  const HOLDERS = '[role="dialog"], .modal, [role="menu"], .menu, [role="listbox"], .popover, [popover], aside, .conv-details';
  const controls = [
    ...document.querySelectorAll<HTMLElement>('button, a[href], input:not([type="hidden"]), select, textarea, [role="button"], [role="menuitem"], [role="tab"], [contenteditable="true"]'),
  ].filter((el) => shown(el) && !el.closest('[aria-hidden="true"], [inert]'));
  const seen: { el: HTMLElement; box: Box }[] = [];
  for (const el of controls) {
    const r = el.getBoundingClientRect();
    const { box, cutBy } = visiblePart(el);
    if (empty(box)) continue;
    if (isCut(el)) {
      seen.push({ el, box });
      continue;
    }
    // What a scroll box holds may lie beyond the window; the part of it that shows may not.
    if (box.left < -SLACK || box.top < -SLACK || box.right > vw + SLACK || box.bottom > vh + SLACK) {
      faults.push(`outside the window: ${describe(el)} at ${Math.round(r.left)},${Math.round(r.top)} to ${Math.round(r.right)},${Math.round(r.bottom)}`);
    }
    const holder = el.parentElement?.closest(HOLDERS);
    if (holder && shown(holder)) {
      const h = holder.getBoundingClientRect();
      if (r.left < h.left - SLACK || r.right > h.right + SLACK) faults.push(`outside its ${describe(holder).split(' ')[0]}: ${describe(el)}`);
    }
    if (cutBy) faults.push(`cut off by ${describe(cutBy).split(' ')[0]}: ${describe(el)}`);
    seen.push({ el, box });
  }

  // Two controls on one spot: the one underneath cannot be reached there.
  for (let i = 0; i < seen.length; i++) {
    for (let j = i + 1; j < seen.length; j++) {
      const a = seen[i];
      const b = seen[j];
      // A dialog or menu lies over the page on purpose.
      if (a.el.contains(b.el) || b.el.contains(a.el) || a.el.closest(HOLDERS) !== b.el.closest(HOLDERS)) continue;
      const o = clip(a.box, b.box);
      if (o.right - o.left < 4 || o.bottom - o.top < 4) continue;
      const top = document.elementFromPoint((o.left + o.right) / 2, (o.top + o.bottom) / 2);
      if (!top) continue;
      const onA = a.el.contains(top);
      const onB = b.el.contains(top);
      if (onA === onB) continue;
      faults.push(`overlapping controls: ${describe(onA ? a.el : b.el)} covers ${describe(onA ? b.el : a.el)}`);
    }
  }

  // A list that scrolls but shows only a sliver of what it holds.
  for (const el of document.querySelectorAll<HTMLElement>('body *')) {
    if (el instanceof HTMLTextAreaElement || el instanceof HTMLSelectElement || isCut(el)) continue;
    const style = getComputedStyle(el);
    if (!/auto|scroll/.test(style.overflowY) || el.scrollHeight <= el.clientHeight + 40 || el.clientHeight >= 120 || el.clientWidth < 120) continue;
    if (!shown(el) || empty(visiblePart(el).box)) continue;
    faults.push(`scroll box ${el.clientHeight}px tall for ${el.scrollHeight}px: ${describe(el).slice(0, 60)}`);
  }

  // Text fields too narrow to read what is typed; dropdowns too narrow to show their value.
  const measure = document.createElement('canvas').getContext('2d')!;
  const charWidth = (el: Element) => {
    measure.font = getComputedStyle(el).font;
    return measure.measureText('nnnnnnnnnn').width / 10;
  };
  const TEXT_TYPES = /^(text|search|email|url|tel|password|)$/;
  for (const { el } of seen) {
    if (isCut(el)) continue;
    const w = el.getBoundingClientRect().width;
    const typed = el instanceof HTMLTextAreaElement || el.isContentEditable || (el instanceof HTMLInputElement && TEXT_TYPES.test(el.type));
    if (typed && w < 120) faults.push(`text field ${Math.round(w)}px wide: ${describe(el)}`);
    if (el instanceof HTMLSelectElement && w < 6 * charWidth(el) + 24) faults.push(`dropdown ${Math.round(w)}px wide: ${describe(el)}`);
  }

  // Titles and names squeezed narrower than ten characters while their text needs more.
  const NAMES = 'h1, h2, h3, h4, [class*="title"], [class*="name"]';
  for (const el of document.querySelectorAll<HTMLElement>(NAMES)) {
    if (!shown(el) || isCut(el) || el.closest('[aria-hidden="true"]')) continue;
    const text = (el.textContent ?? '').trim();
    if (text.length < 2 || el.children.length > 3 || el.getBoundingClientRect().width <= 2) continue;
    const style = getComputedStyle(el);
    // An inline name wraps inside the nearest block around it: that block's width is what it gets.
    let block: HTMLElement = el;
    while (getComputedStyle(block).display === 'inline' && block.parentElement) block = block.parentElement;
    const around = getComputedStyle(block);
    const width = block.clientWidth - parseFloat(around.paddingLeft) - parseFloat(around.paddingRight);
    measure.font = style.font;
    const needs = Math.min(measure.measureText(text).width, 10 * charWidth(el));
    if (width + SLACK < needs && width < 10 * charWidth(el)) faults.push(`name box ${Math.round(width)}px wide for ${Math.round(needs)}px: ${describe(el)}`);
  }

  // Text that a user cannot read: light on light, dark on dark, over a solid background.
  const parse = (c: string): number[] | null => {
    const m = c.match(/rgba?\(([^)]+)\)/);
    if (!m) return null;
    const p = m[1].split(/[ ,/]+/).filter(Boolean).map(Number);
    return [p[0], p[1], p[2], p[3] ?? 1];
  };
  const over = (top: number[], under: number[]) => [0, 1, 2].map((k) => top[k] * top[3] + under[k] * (1 - top[3])).concat(1);
  const luminance = (c: number[]) => {
    const [r, g, b] = c.slice(0, 3).map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const background = (el: Element): number[] | null => {
    const layers: number[][] = [];
    for (let up: Element | null = el; up; up = up.parentElement) {
      const style = getComputedStyle(up);
      if (style.backgroundImage !== 'none' || Number(style.opacity) < 1) return null;
      const c = parse(style.backgroundColor);
      if (c && c[3] > 0) {
        layers.push(c);
        if (c[3] >= 1) return layers.reduceRight((under, top) => over(top, under));
      }
      if (up !== el && /absolute|fixed/.test(style.position)) return null;
    }
    return null;
  };
  const texts = new Set<Element>();
  const characters = new Map<string, Set<string>>();
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const value = node.nodeValue ?? '';
    if (!value.trim() || !node.parentElement) continue;
    const el = node.parentElement;
    if (el.closest('script, style, [aria-hidden="true"], svg')) continue;
    texts.add(el);
    const unusual = value.replace(/[\x00-\x7e\s\u00a0-\u00ff]/g, '');
    if (unusual) {
      const family = getComputedStyle(el).fontFamily;
      const set = characters.get(family) ?? new Set<string>();
      for (const ch of unusual) set.add(ch);
      characters.set(family, set);
    }
  }
  for (const el of texts) {
    if (!shown(el) || el.closest('[disabled], [aria-disabled="true"], .is-disabled')) continue;
    const { box } = visiblePart(el);
    if (empty(box)) continue;
    const bg = background(el);
    if (!bg) continue;
    const fg = parse(getComputedStyle(el).color);
    if (!fg) continue;
    const a = luminance(over(fg, bg));
    const b = luminance(bg);
    const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    if (ratio < 2.5) faults.push(`contrast ${ratio.toFixed(2)}:1: ${describe(el)}`);
  }

  // A header that stays put while the rest scrolls under it: what passes beneath must not show
  // through. Its own box or something inside it has to paint over every point of it.
  const solid = (el: Element) => {
    const style = getComputedStyle(el);
    return style.backgroundImage !== 'none' || (parse(style.backgroundColor)?.[3] ?? 0) >= 1;
  };
  const scrollsDown = (el: Element) => /auto|scroll/.test(getComputedStyle(el).overflowY) && el.scrollHeight > el.clientHeight + 1;
  for (const el of document.querySelectorAll<HTMLElement>('body *')) {
    const style = getComputedStyle(el);
    if (style.position !== 'sticky' || !shown(el) || isCut(el)) continue;
    // It sticks inside the nearest box that clips: when that box never scrolls down while one around
    // it does, the header goes away with the rows instead.
    if (style.top !== 'auto' || style.bottom !== 'auto') {
      let holder = el.parentElement;
      while (holder && holder !== document.body && /^(visible|clip) (visible|clip)$/.test(`${getComputedStyle(holder).overflowX} ${getComputedStyle(holder).overflowY}`)) holder = holder.parentElement;
      let outer = holder && holder !== document.body && !scrollsDown(holder) ? holder.parentElement : null;
      while (outer && !scrollsDown(outer)) outer = outer.parentElement;
      if (outer) faults.push(`header that never sticks: ${describe(el).slice(0, 60)} in ${describe(holder!).split(' ')[0]}, which does not scroll while ${describe(outer).split(' ')[0]} does`);
    }
    const { box } = visiblePart(el);
    if (empty(box)) continue;
    const points = [0.2, 0.5, 0.8].flatMap((fx) => [0.3, 0.7].map((fy) => [box.left + (box.right - box.left) * fx, box.top + (box.bottom - box.top) * fy]));
    for (const [x, y] of points) {
      const stack = document.elementsFromPoint(x, y);
      const first = stack.findIndex((s) => el.contains(s));
      if (first < 0) continue;
      let covered = false;
      let under: Element | undefined;
      for (const s of stack.slice(first)) {
        if (el.contains(s)) covered ||= solid(s);
        else {
          if (!s.contains(el)) under = s;
          break;
        }
      }
      if (!covered && under) {
        faults.push(`see-through header: ${describe(el).slice(0, 60)} over ${describe(under).split(' ')[0]}`);
        break;
      }
    }
  }

  // Characters no loaded font draws: they come out as the same empty box as a code point nobody has.
  const text = [...new Set([...extraCharacters].filter((c) => /[^\s]/.test(c)))].join('');
  if (text) {
    const set = characters.get(getComputedStyle(document.body).fontFamily) ?? new Set<string>();
    for (const ch of text) set.add(ch);
    characters.set(getComputedStyle(document.body).fontFamily, set);
  }
  const canvas = document.createElement('canvas');
  canvas.width = 48;
  canvas.height = 48;
  const ink = canvas.getContext('2d', { willReadFrequently: true })!;
  const picture = (ch: string, family: string) => {
    ink.clearRect(0, 0, 48, 48);
    ink.font = `32px ${family}`;
    ink.textBaseline = 'middle';
    ink.fillText(ch, 4, 24);
    const data = ink.getImageData(0, 0, 48, 48).data;
    let hash = 0;
    for (let k = 3; k < data.length; k += 4) hash = (hash * 31 + data[k]) | 0;
    return `${ink.measureText(ch).width.toFixed(2)}:${hash}`;
  };
  const undrawn = new Set<string>();
  for (const [family, set] of characters) {
    // Two code points no font has: a character drawn like them is drawn by no font either.
    const nobody = new Set([picture('\u{10fffd}', family), picture('\u0378', family)]);
    for (const ch of set) {
      if (/\p{Mark}|\p{Cf}|[\ufe0e\ufe0f\u200d]/u.test(ch)) continue;
      if (nobody.has(picture(ch, family))) undrawn.add(ch);
    }
  }
  for (const ch of undrawn) faults.push(`no font draws "${ch}" (U+${ch.codePointAt(0)!.toString(16).toUpperCase().padStart(4, '0')})`);

  return [...new Set(faults)];
}

/** Every non-ASCII character a page or dictionary shows, for the fonts to be asked to load them first. */
export function loadFontsFor(extraCharacters: string): Promise<unknown> {
  const chars = new Set<string>(extraCharacters);
  for (const ch of document.body.innerText) if (ch.charCodeAt(0) > 0x7e) chars.add(ch);
  const text = [...chars].join('');
  const family = getComputedStyle(document.body).fontFamily;
  return Promise.all([document.fonts.load(`16px ${family}`, text), document.fonts.ready]).catch(() => undefined);
}
