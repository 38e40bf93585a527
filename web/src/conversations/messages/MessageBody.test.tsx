import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { setLanguage } from '../../frame/i18n';
import * as kit from '../../frame/kit';
import * as overlays from '../../frame/overlays';
import { currentContextMenu, closeContextMenu } from '../../frame/overlays';
import { show, type Shown } from '../../frame/testing/render';
import { MessageBody, mentionRanges, mentionsMe } from './MessageBody';

const data = {
  me: { id: 'ana', name: 'Ana' },
  people: [{ id: 'bruno', name: 'Bruno Salazar', kind: 'human' }, { id: 'ana', name: 'Ana', kind: 'human' }],
  organizations: [],
  conversations: [{ id: 'c-ventas', kind: 'group', name: 'ventas' }],
} as unknown as Bootstrap;

let shown: Shown | null = null;
beforeEach(() => setLanguage('es'));
afterEach(() => {
  shown?.unmount();
  shown = null;
  closeContextMenu();
  vi.restoreAllMocks();
});

const body = async (text: string, extra: Partial<Parameters<typeof MessageBody>[0]> = {}) => {
  shown = await show('/', <div className="msg-body"><MessageBody d={data} body={text} {...extra} /></div>);
  return shown;
};

describe('MessageBody', () => {
  it.each([
    ['**a**', 'strong', 'a'],
    ['__a__', 'strong', 'a'],
    ['*a*', 'strong', 'a'],
    ['_a_', 'em', '_a_'],
    ['~a~', 's', '~a~'],
  ])('formats %s first, then the marks of each plain stretch', async (text, tag, inner) => {
    const view = await body(text);
    expect(view.$(tag)?.textContent).toBe(inner);
  });

  const bolds = (n: number) => Array.from({ length: n }, () => '**b**').join(' ');
  it.each([
    ['past 400 bold spans in one line, the rest as it stands', bolds(401), 400, 0, '**b**'],
    ['past 400 spans over several lines', `${bolds(300)}\n${bolds(300)}`, 400, 0, '**b**'],
    ['the second pass counted in', `${bolds(399)} _a_ _b_`, 399, 1, '_b_'],
    ['no bold or code from the second pass', `${bolds(400)} *c* \`d\``, 400, 0, '*c* `d`'],
  ])('formats at most 400 spans over the whole body: %s', async (_name, text, firstPass, italic, tail) => {
    const view = await body(text);
    expect(view.host.querySelectorAll('strong, code')).toHaveLength(firstPass);
    expect(view.host.querySelectorAll('em')).toHaveLength(italic);
    expect(view.host.textContent!.endsWith(tail)).toBe(true);
  });

  it('keeps x_a_y plain and hostile text as text', async () => {
    const view = await body('x_a_y <img src=x onerror=alert(1)> javascript:alert(1)');
    expect(view.$('em, img, a')).toBeNull();
  });

  it('copies exactly the fenced lines of the box pressed', async () => {
    const copy = vi.spyOn(kit, 'copyText').mockResolvedValue(true);
    const view = await body('mira\n```\nuno\ndos\n```\nfin\n```sql\ntres\n```');
    expect(view.$('.fmt-lang')?.textContent).toBe('Código');
    await view.press(view.$('.fmt-copy'));
    expect(copy).toHaveBeenLastCalledWith('uno\ndos');
    await view.press(view.host.querySelectorAll('.fmt-copy')[1]);
    expect(copy).toHaveBeenLastCalledWith('tres');
    await view.press(view.$('.fmt-pre'));
    expect(copy).toHaveBeenCalledTimes(2);
  });

  it('draws mentions inside bold and bullets, the user\u2019s as is-me, and opens the person menu below a mention', async () => {
    const text = '- **@Bruno Salazar** y @Ana';
    const view = await body(text, { mentions: [{ userId: 'bruno', start: 4, length: 14 }, { userId: 'ana', start: 23, length: 4 }] });
    expect(view.$('.fmt-bullet strong .mention')?.textContent).toBe('@Bruno Salazar');
    expect(view.$('.mention.is-me')?.textContent).toBe('@Ana');
    await view.press(view.$('strong .mention'));
    expect(currentContextMenu()?.items.length).toBeGreaterThan(0);
  });

  it('skips a mention that crosses a formatting boundary', async () => {
    const view = await body('**@Bru**no', { mentions: [{ userId: 'bruno', start: 2, length: 8 }] });
    expect(view.$('.mention')).toBeNull();
    expect(view.host.textContent).toBe('@Bruno');
  });

  it('says when the user cannot open a referenced chat', async () => {
    const toast = vi.spyOn(overlays, 'showToast');
    const view = await body('ver #secreto y #ventas', { refs: [{ conversationId: 'c-hidden', start: 4, length: 8 }] });
    await view.press(view.$('.ref-pill'));
    expect(toast).toHaveBeenCalledWith('No tienes acceso a #secreto');
  });
});

describe('mention rules', () => {
  it('finds each token once, where it stands as a whole mention', () => {
    expect(mentionRanges('hola @Ana, y (@Ana) @Anabel', [{ userId: 'a', label: 'Ana' }, { userId: 'b', label: 'Anabel' }])).toEqual([
      { userId: 'a', start: 5, length: 4 },
      { userId: 'b', start: 20, length: 7 },
    ]);
    expect(mentionRanges('mail@Ana', [{ userId: 'a', label: 'Ana' }])).toEqual([]);
  });

  it('counts a mention of me or everyone by someone else', () => {
    const m = (authorId: string, userId: string) => ({ authorId, mentions: [{ userId, start: 0, length: 2 }] });
    expect([mentionsMe(data, m('bruno', 'ana')), mentionsMe(data, m('bruno', 'all')), mentionsMe(data, m('ana', 'all')), mentionsMe(data, m('bruno', 'x'))]).toEqual([true, true, false, false]);
  });
});
