import { describe, expect, it } from 'vitest';
import { bootstrap, conversation } from '../../core/testing/signedInStore';
import { pickPaneChoices } from './PickPaneDialog';

const at = (n: number) => new Date(Date.UTC(2026, 11, 1) + n * 60_000).toISOString();
const data = bootstrap({
  conversations: Array.from({ length: 100 }, (_, i) => conversation(`c${i}`, { name: i % 2 ? `Bodega ${i}` : `Ventas ${i}`, lastMessageAt: at(i) })),
});

describe('pickPaneChoices', () => {
  it('offers at most 80 chats, newest first, never the active one nor one in the grid', () => {
    const ids = pickPaneChoices(data, 'c99', ['c98', 'tasks:', 'c10'], '').map((x) => x.c.id);
    expect(ids).toHaveLength(80);
    expect(ids.slice(0, 3)).toEqual(['c97', 'c96', 'c95']);
    expect(ids).not.toContain('c99');
    expect(ids).not.toContain('c98');
    expect(ids).not.toContain('c10');
  });

  it('keeps the chats whose lower-cased title holds the lower-cased search', () => {
    const titles = pickPaneChoices(data, 'c0', [], '  BODEGA 9').map((x) => x.title);
    expect(titles).toEqual(['Bodega 99', 'Bodega 97', 'Bodega 95', 'Bodega 93', 'Bodega 91', 'Bodega 9']);
  });
});
