import { afterEach, describe, expect, it } from 'vitest';
import { show, type Shown } from '../testing/render';
import {
  assistantMentionRanges, dueDatePresets, findMatches, InlineMarkdown, LinkifiedText, matchCounter, noticeCardPayload, parseBlocks, segmentMentionsAndRefs,
  splitLinks, stripFromFilter, textWithoutLinks, viewOnceKind,
} from './messageText';

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
});

const kinds = (text: string) => parseBlocks(text).map((b) => [b.kind, text.slice(b.start, b.end), ...(b.language !== undefined ? [b.language] : [])]);

describe('parseBlocks', () => {
  it.each([
    ['a closed fence with its language', 'antes\n```ts\nconst a = 1;\n```\ndespués', [['text', 'antes\n'], ['code', 'const a = 1;', 'ts'], ['text', 'después']]],
    ['an empty fence closing on the next line', '```\n```', [['code', '', '']]],
    ['an unclosed fence as text', '```js\nlet x', [['text', '```js\nlet x']]],
    ['bullets of three kinds, numbers shown without their number', '- uno\n* dos\n12. tres\n-no', [['bullet', 'uno'], ['bullet', 'dos'], ['bullet', 'tres'], ['text', '-no']]],
    ['a dash and a space without text after it', '- \nx', [['text', '- \nx']]],
  ])('%s', (_name, text, expected) => {
    expect(kinds(text)).toEqual(expected);
  });

  it('makes 600 bullets of 700 lines and one text block of the rest, and reads only 32000 characters', () => {
    const blocks = parseBlocks(Array.from({ length: 700 }, (_, i) => `- ${i}`).join('\n'));
    expect(blocks.filter((b) => b.kind === 'bullet')).toHaveLength(600);
    expect(blocks.slice(600).map((b) => b.kind)).toEqual(['text']);
    const long = parseBlocks('x'.repeat(40000));
    expect(long).toEqual([{ kind: 'text', start: 0, end: 32000 }]);
  });
});

describe('inline marks and links', () => {
  it.each([
    ['*a* (bold)', '(*a*)', 'strong', '*a*'],
    ['_a_ italic', '_a_', 'em', '_a_'],
    ['~a~ strike', 'x ~a~ y', 's', '~a~'],
    ['code', 'ver `a*b*` ya', 'code', '`a*b*`'],
  ])('%s keeps its visible marks', async (_name, text, tag, inner) => {
    shown = await show('/', <div><InlineMarkdown text={text} /></div>);
    expect(shown.$(`${tag}.fmt`)?.textContent).toBe(inner);
    expect(shown.$(`${tag}.fmt .fmt-mark`)).not.toBeNull();
    expect(shown.host.textContent).toBe(text);
  });

  it.each(['x_a_y', 'x*a*y', 'a~b~c', '_ a_'])('leaves %s plain', async (text) => {
    shown = await show('/', <div><InlineMarkdown text={text} /></div>);
    expect(shown.$('.fmt')).toBeNull();
  });

  it('links an address without its closing stop, and keeps "javascript:" and markup as text', async () => {
    shown = await show('/', <div><LinkifiedText text={'see https://a.b/c. and javascript:alert(1) <img src=x onerror=alert(1)>'} /></div>);
    const links = shown.host.querySelectorAll('a');
    expect(links).toHaveLength(1);
    expect(links[0].getAttribute('href')).toBe('https://a.b/c');
    expect(links[0].target).toBe('_blank');
    expect(links[0].rel).toBe('noopener noreferrer nofollow');
    expect(shown.host.textContent).toBe('see https://a.b/c. and javascript:alert(1) <img src=x onerror=alert(1)>');
    expect(shown.$('img')).toBeNull();
  });
});

describe('splitLinks', () => {
  it('drops image and tracker links and junk lines, and keeps a bare link before its full stop', () => {
    const text = '  Hola\nlogo.png \n\n\n\nmira https://www.ejemplo.com/a. <https://t.co/track/1> [https://x.org/b] https://cdn.com/f.jpg?x=1 fin  ';
    expect(splitLinks(text)).toEqual([
      { text: 'Hola\n\nmira ' },
      { href: 'https://www.ejemplo.com/a', label: 'ejemplo.com' },
      { text: '.  ' },
      { href: 'https://x.org/b', label: 'x.org' },
      { text: '  fin' },
    ]);
    expect(textWithoutLinks('Ver https://a.com/x , y https://b.com/y.')).toBe('Ver, y.');
  });
});

describe('segmentMentionsAndRefs', () => {
  const body = '@Ana mira #ventas ya';
  it.each([
    ['in order', [{ userId: 'a', start: 0, length: 4 }], [{ conversationId: 'v', start: 10, length: 7 }], ['mention:@Ana', 'text: mira ', 'ref:#ventas', 'text: ya']],
    ['out of bounds and overlapping skipped', [{ userId: 'a', start: 0, length: 4 }, { userId: 'b', start: 2, length: 3 }, { userId: 'c', start: 18, length: 9 }, { userId: 'd', start: -1, length: 2 }], [], ['mention:@Ana', 'text: mira #ventas ya']],
    ['none', [], [], ['text:@Ana mira #ventas ya']],
  ])('%s', (_name, mentions, refs, expected) => {
    expect(segmentMentionsAndRefs(body, mentions, refs).map((s) => `${s.kind}:${s.text}`)).toEqual(expected);
  });

  it('yields one empty text segment for an empty body', () => {
    expect(segmentMentionsAndRefs('')).toEqual([{ kind: 'text', text: '' }]);
  });
});

describe('small rules', () => {
  it('finds an accented word by its plain spelling at the same place, and counts matches', () => {
    expect(findMatches('La reunión y la REUNION', 'reunion')).toEqual([[3, 7], [16, 7]]);
    expect(findMatches('abc', 'a')).toEqual([]);
    expect(stripFromFilter('from:"Ana R" plan  de  pago')).toBe('plan de pago');
    expect(matchCounter(0, 30, true)).toEqual({ i: 1, n: '30+' });
    expect(matchCounter(0, 0, false)).toEqual({ i: 0, n: '0' });
  });

  it('marks @qx only as a word of its own', () => {
    expect(assistantMentionRanges('@qx hola a@qx (@QX) @qxy')).toEqual([{ start: 0, length: 3 }, { start: 15, length: 3 }]);
  });

  it('knows notice cards, view-once kinds and the due-date presets', () => {
    expect(noticeCardPayload('{"k":"issue.done","issueId":"i"}')).toEqual({ k: 'issue.done', issueId: 'i' });
    expect(noticeCardPayload('{"k":"issue.done",')).toBeNull();
    expect(viewOnceKind({ attachments: [{ id: 'a', name: 'f', contentType: 'image/png' }] } as never)).toBe('photo');
    // A Monday gives the next week's Monday.
    expect(dueDatePresets(new Date(2026, 11, 14, 10))).toEqual({ today: '2026-12-14', tomorrow: '2026-12-15', monday: '2026-12-21' });
    expect(dueDatePresets(new Date(2026, 11, 16, 10)).monday).toBe('2026-12-21');
  });
});
