import { afterEach, describe, expect, it, vi } from 'vitest';
import { forwardNotice, noticeHandler, type StoreNotice } from './notices';

const notice: StoreNotice = { kind: 'mentionsDropped', conversationId: 'c1', userIds: ['u2'] };

describe('noticeHandler', () => {
  afterEach(() => {
    noticeHandler.handler = null;
  });

  it('drops a notice raised before the frame filled the slot', () => {
    expect(() => forwardNotice(notice)).not.toThrow();
  });

  it('hands every notice to the handler once it is set', () => {
    const handler = vi.fn();
    noticeHandler.handler = handler;
    forwardNotice(notice);
    expect(handler).toHaveBeenCalledWith(notice);
  });
});
