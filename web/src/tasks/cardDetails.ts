// The comments task cards show. A chat may carry many cards of one task; they share one detail request
// and its answer, asked again only when the task's comment count moves away from what the answer held.
import type { IssueEvent } from '../core/entities';
import type { IssueDetail } from '../core/store/issueRequests';

/** What the cards of one task show: the last comments, or a failure. */
export interface CardComments {
  status: 'loading' | 'ready' | 'failed';
  comments: readonly IssueEvent[];
}

interface Entry {
  identity: string;
  /** The comment count the cards held when they asked (absent while the task was not held). */
  asked: number | undefined;
  /** The count the answer brought. */
  answered?: number;
  settled: boolean;
  shown: CardComments;
}

export const CARD_COMMENTS = 2;
const loading: CardComments = Object.freeze({ status: 'loading', comments: Object.freeze([]) });

export interface CardDetailSource {
  load: (issueId: string) => Promise<IssueDetail>;
  identity: () => string;
}

export class CardDetails {
  private entries = new Map<string, Entry>();
  private listeners = new Set<() => void>();

  constructor(private readonly source: CardDetailSource) {}

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /**
   * The entry that answers for this task at this comment count, when there is one of this session. A
   * request under way answers for any count: the task it brings into the store moves the count before
   * the answer arrives here, and the count it answered with is compared once it has.
   */
  private current(issueId: string, count: number | undefined): Entry | undefined {
    const entry = this.entries.get(issueId);
    if (!entry || entry.identity !== this.source.identity()) return undefined;
    if (!entry.settled || count === undefined || entry.asked === count || entry.answered === count) return entry;
    return undefined;
  }

  /** What the cards of the task show now; loading until a request for this count has answered. */
  peek(issueId: string, count: number | undefined): CardComments {
    return this.current(issueId, count)?.shown ?? loading;
  }

  /**
   * Asks for the task's detail unless a request is under way or has answered for this count. Callers
   * ask again whenever what `peek` shows changes, so a count that moved while a request was under way is
   * caught up once it answers.
   */
  ensure(issueId: string, count: number | undefined): void {
    if (this.current(issueId, count)) return;
    const identity = this.source.identity();
    const entry: Entry = { identity, asked: count, settled: false, shown: this.entries.get(issueId)?.identity === identity ? this.entries.get(issueId)!.shown : loading };
    this.entries.set(issueId, entry);
    this.source.load(issueId).then(
      (detail) => {
        entry.answered = detail.issue.commentCount ?? 0;
        entry.settled = true;
        entry.shown = { status: 'ready', comments: detail.events.filter((e) => e.kind === 'comment').slice(-CARD_COMMENTS) };
        this.changed(issueId, entry);
      },
      () => {
        entry.settled = true;
        entry.shown = { status: 'failed', comments: entry.shown.comments };
        this.changed(issueId, entry);
      },
    );
  }

  /** An answer of a later request, or of an earlier session, changes nothing. */
  private changed(issueId: string, entry: Entry): void {
    if (this.entries.get(issueId) !== entry) return;
    for (const listener of this.listeners) listener();
  }
}
