// Marks placed on PDF pages, as fractions of their page: their sizes in points, keeping them inside the
// page, copies and groups, and the placements the service renders.

export type MarkKind = 'signature' | 'initials' | 'text' | 'date';

export interface SignMark {
  id: string;
  kind: MarkKind;
  signatureId?: string;
  text?: string;
  page: number;
  x: number;
  y: number;
  w: number;
  h: number;
  group?: string;
}

export interface PageSize {
  w: number;
  h: number;
}

export type Placement =
  | { page: number; x: number; y: number; w: number; h: number; type: 'signature'; signatureId: string }
  | { page: number; x: number; y: number; w: number; h: number; type: 'text'; text: string };

export const MARK_FONT = 'Helvetica, Arial, sans-serif';
const TEXT_HEIGHT = 18;

export function newMarkId(): string {
  return typeof crypto !== 'undefined' && 'randomUUID' in crypto ? crypto.randomUUID() : `${Date.now()}-${Math.random()}`;
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

export const isSignatureMark = (m: SignMark) => m.kind === 'signature' || m.kind === 'initials';

/** Width and height of 1 and the position kept so that the whole mark lies on its page. */
export function keepInside<T extends SignMark>(m: T): T {
  const w = Math.min(1, m.w);
  const h = Math.min(1, m.h);
  return { ...m, w, h, x: clamp(m.x, 0, 1 - w), y: clamp(m.y, 0, 1 - h) };
}

/** A saved image's mark in page fractions: 170 pt wide (initials 60), at most 70 pt high (50), within 0.9 of the page. */
export function imageMarkSize(kind: 'signature' | 'initials', image: { width: number; height: number }, page: PageSize) {
  const ratio = image.width > 0 && image.height > 0 ? image.height / image.width : 0.5;
  let w = kind === 'initials' ? 60 : 170;
  let h = w * ratio;
  const maxH = kind === 'initials' ? 50 : 70;
  if (h > maxH) {
    h = maxH;
    w = h / ratio;
  }
  const fit = Math.min(1, (0.9 * page.w) / w, (0.9 * page.h) / h);
  return { w: (w * fit) / page.w, h: (h * fit) / page.h };
}

/** Measures a text at a font size in the marks' font, in the same units. */
export type TextMeasure = (text: string, size: number) => number;

/** A text mark in page fractions: 18 pt high (at most half the page), as wide as its text, 30 pt at least. */
export function textMarkSize(text: string, page: PageSize, measure: TextMeasure) {
  const h = Math.min(TEXT_HEIGHT, page.h / 2);
  const w = Math.min(Math.max(30, measure(text, TEXT_HEIGHT * 0.78) * 1.06), 0.95 * page.w);
  return { w: w / page.w, h: h / page.h };
}

/** A new mark centred on a point of its page (fractions kept to 0.1–0.9), then kept inside. */
export function placeMark(fields: Omit<SignMark, 'x' | 'y'>, centre: { x: number; y: number } | null): SignMark {
  const cx = clamp(centre?.x ?? 0.5, 0.1, 0.9);
  const cy = clamp(centre?.y ?? 0.5, 0.1, 0.9);
  return keepInside({ ...fields, x: cx - fields.w / 2, y: cy - fields.h / 2 });
}

/** A new text keeps the mark's height; its width follows the text at that height. */
export function retext(m: SignMark, text: string, page: PageSize, measure: TextMeasure): SignMark {
  const base = textMarkSize(text, page, measure);
  return keepInside({ ...m, text, w: Math.min(1 - m.x, base.w * (m.h / base.h)) });
}

/** A copy outside any group, just below the mark when it fits there, else just above. */
export function duplicateMark(m: SignMark): SignMark {
  const step = m.h + 0.02;
  const y = m.y + step + m.h <= 1 ? m.y + step : Math.max(0, m.y - step);
  const { group: _group, ...rest } = m;
  return { ...rest, id: newMarkId(), y };
}

/** Gives the mark a group and a same-sized copy (in points) on every page that has none of that group. */
export function copyToAllPages(marks: readonly SignMark[], id: string, pages: readonly PageSize[]): { marks: SignMark[]; copies: number } {
  const source = marks.find((m) => m.id === id);
  if (!source) return { marks: [...marks], copies: 0 };
  const group = source.group ?? newMarkId();
  const from = pages[source.page - 1];
  const next = marks.map((m) => (m.id === id ? { ...m, group } : m));
  let copies = 0;
  pages.forEach((to, index) => {
    const page = index + 1;
    if (next.some((m) => m.group === group && m.page === page)) return;
    copies += 1;
    next.push(
      keepInside({
        ...source,
        id: newMarkId(),
        group,
        page,
        w: Math.min(0.95, (source.w * from.w) / to.w),
        h: Math.min(0.95, (source.h * from.h) / to.h),
      }),
    );
  });
  return { marks: next, copies };
}

/** Moves the mark to a position, and every mark of its group by the same amount. */
export function moveMark(marks: readonly SignMark[], id: string, x: number, y: number): SignMark[] {
  const source = marks.find((m) => m.id === id);
  if (!source) return [...marks];
  const dx = x - source.x;
  const dy = y - source.y;
  return marks.map((m) => (m.id === id || (source.group && m.group === source.group) ? keepInside({ ...m, x: m.x + dx, y: m.y + dy }) : m));
}

/** Resizes the mark to a width and height, and every mark of its group in the same proportion. */
export function resizeMark(marks: readonly SignMark[], id: string, w: number, h: number): SignMark[] {
  const source = marks.find((m) => m.id === id);
  if (!source) return [...marks];
  const fw = w / source.w;
  const fh = h / source.h;
  return marks.map((m) => (m.id === id || (source.group && m.group === source.group) ? keepInside({ ...m, w: m.w * fw, h: m.h * fh }) : m));
}

/** The mark on another page, out of its group, of the same size in points, its top left corner at a point. */
export function moveToPage(m: SignMark, page: number, at: { x: number; y: number }, pages: readonly PageSize[]): SignMark {
  const from = pages[m.page - 1];
  const to = pages[page - 1];
  const { group: _group, ...rest } = m;
  return keepInside({ ...rest, page, x: at.x, y: at.y, w: Math.min(0.95, (m.w * from.w) / to.w), h: Math.min(0.95, (m.h * from.h) / to.h) });
}

/** New width of a resize in screen pixels: 18 at least, and within the room to the page's right and bottom edges. */
export function resizedWidth(startWidth: number, dx: number, ratio: number, roomRight: number, roomBottom: number): number {
  return Math.min(Math.max(18, startWidth + dx), roomRight, roomBottom / ratio);
}

/** What the service renders: positions within the page, sizes of 0.004 at least. */
export function placementsOf(marks: readonly SignMark[]): Placement[] {
  return marks.map((m) => {
    const x = clamp(m.x, 0, 1);
    const y = clamp(m.y, 0, 1);
    const box = { page: m.page, x, y, w: clamp(m.w, 0.004, 1 - x), h: clamp(m.h, 0.004, 1 - y) };
    return isSignatureMark(m) ? { ...box, type: 'signature', signatureId: m.signatureId ?? '' } : { ...box, type: 'text', text: m.text ?? '' };
  });
}

/** The page whose box is nearest the centre line (0 when the line crosses it), 1-based. */
export function currentPage(boxes: readonly { top: number; bottom: number }[], centre: number): number {
  let best = 0;
  let bestDistance = Infinity;
  boxes.forEach((box, i) => {
    const distance = centre < box.top ? box.top - centre : centre > box.bottom ? centre - box.bottom : 0;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  });
  return best + 1;
}

/** Today as two-digit day, two-digit month and year, in the language's order. */
export function todayText(language: string, now = new Date()): string {
  return new Intl.DateTimeFormat(language === 'en' ? 'en-US' : 'es-CO', { day: '2-digit', month: '2-digit', year: 'numeric' }).format(now);
}
