import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Conversation } from '../../core/entities';
import { show, type Shown } from '../../frame/testing/render';
import { DetailsPanel } from './DetailsPanel';
import { detailsOpen } from './detailsState';

// The panel's module arrives only when the test lets it.
const arrival = vi.hoisted(() => {
  let release = () => {};
  const gate = new Promise<void>((resolve) => (release = resolve));
  return { gate, release: () => release() };
});
vi.mock('./ConversationDetails', async () => {
  await arrival.gate;
  return { ConversationDetails: ({ conversation }: { conversation: Conversation }) => <aside className="conv-details">{conversation.id}</aside> };
});

const conv = { id: 'c1', kind: 'group' } as Conversation;

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
  detailsOpen.set(false);
});

describe('DetailsPanel', () => {
  it('holds the panel’s place while its module comes, then shows the panel there', async () => {
    detailsOpen.set(true);
    shown = await show('/', <DetailsPanel conversation={conv} />);
    expect([...document.querySelectorAll('.conv-details')].map((el) => [el.getAttribute('aria-hidden'), el.textContent])).toEqual([['true', '']]);
    await act(async () => arrival.release());
    await vi.waitFor(() => expect([...document.querySelectorAll('.conv-details')].map((el) => el.textContent)).toEqual(['c1']));
  });

  it('shows nothing while the panel is closed', async () => {
    shown = await show('/', <DetailsPanel conversation={conv} />);
    expect(document.querySelector('.conv-details')).toBeNull();
  });
});
