import { describe, expect, it } from 'vitest';
import type { IssueEvent } from '../core/entities';
import type { IssueDetail } from '../core/store/issueRequests';
import { CardDetails } from './cardDetails';

const comment = (n: number): IssueEvent => ({ id: `e${n}`, kind: 'comment', createdAt: '2026-12-01T10:00:00Z', payload: { body: `c${n}` } });

/** A source whose answers wait until `answer` is called; it counts what it was asked. */
function source(comments = 3) {
  const asked: string[] = [];
  const waiting: (() => void)[] = [];
  let identity = '1:u-ana';
  const details = new CardDetails({
    identity: () => identity,
    load: (issueId) => {
      asked.push(issueId);
      const events = [{ id: 'c', kind: 'created', createdAt: '' }, ...Array.from({ length: comments }, (_v, n) => comment(n + 1))];
      return new Promise<IssueDetail>((resolve) => waiting.push(() => resolve({ issue: { id: issueId, title: issueId, status: 'open', conversationId: 'c1', commentCount: comments }, children: [], events })));
    },
  });
  const answer = async () => {
    for (const next of waiting.splice(0)) next();
    await Promise.resolve();
    await Promise.resolve();
  };
  return { details, asked, answer, signIn: (next: string) => (identity = next) };
}

describe('the comments of task cards', () => {
  it('fifty cards of twenty tasks ask once per task, in flight and after the answer', async () => {
    const { details, asked, answer } = source();
    const cards = Array.from({ length: 50 }, (_v, n) => `t${n % 20}`);
    for (const id of cards) details.ensure(id, 3);
    await answer();
    for (const id of cards) details.ensure(id, 3);
    expect(asked).toHaveLength(20);
    expect(details.peek('t7', 3)).toEqual({ status: 'ready', comments: [comment(2), comment(3)] });
  });

  it('a card of a task the store lacks asks once, and the count the answer brought asks nothing more', async () => {
    const { details, asked, answer } = source(5);
    details.ensure('t1', undefined);
    details.ensure('t1', undefined);
    expect(details.peek('t1', undefined).status).toBe('loading');
    await answer();
    details.ensure('t1', 5);
    expect(asked).toEqual(['t1']);
    expect(details.peek('t1', 5).comments.map((c) => c.id)).toEqual(['e4', 'e5']);
  });

  it('a count that moves while the request is under way waits for its answer, and is asked again only when the answer is older', async () => {
    const { details, asked, answer } = source(5);
    details.ensure('t1', undefined);
    details.ensure('t1', 5);
    await answer();
    details.ensure('t1', 5);
    expect(asked).toEqual(['t1']);
    details.ensure('t2', 5);
    details.ensure('t2', 6);
    await answer();
    details.ensure('t2', 6);
    expect(asked).toEqual(['t1', 't2', 't2']);
  });

  it('asks again when the comment count changes, showing the earlier comments meanwhile', async () => {
    const { details, asked, answer } = source();
    details.ensure('t1', 3);
    await answer();
    details.ensure('t1', 4);
    details.ensure('t1', 4);
    expect(asked).toEqual(['t1', 't1']);
    expect(details.peek('t1', 4)).toMatchObject({ status: 'ready', comments: [comment(2), comment(3)] });
  });

  it('keeps nothing of an earlier session', async () => {
    const { details, asked, answer, signIn } = source();
    details.ensure('t1', 3);
    await answer();
    signIn('2:u-bruno');
    expect(details.peek('t1', 3).status).toBe('loading');
    details.ensure('t1', 3);
    expect(asked).toEqual(['t1', 't1']);
  });

  it('a failure marks the cards failed and tells the listeners', async () => {
    let told = 0;
    const details = new CardDetails({ identity: () => 'x', load: () => Promise.reject(new Error('down')) });
    details.subscribe(() => (told += 1));
    details.ensure('t1', 2);
    await Promise.resolve();
    await Promise.resolve();
    expect([details.peek('t1', 2).status, told]).toEqual(['failed', 1]);
  });
});
