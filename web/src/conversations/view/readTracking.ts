// How the open view of a conversation moves the read marker: the messages the user saw join the
// seen-ahead set and the marker moves over consecutive ones. After the user marks messages unread,
// the view reads nothing again until the user moves in it: the messages still on screen are exactly
// the ones just marked.
import type { Conversation, Message } from '../../core/entities';
import { isIssueActivity } from '../messages/messageRules';
import { allTopicsFilter, firstAfter } from './messageList';
import { advanceSeenSeq, isDerivedFromMessage } from './readPosition';

export interface ReadInput {
  conversation: Pick<Conversation, 'lastReadSeq' | 'historyFromSeq'>;
  /** The loaded messages, by seq. */
  messages: readonly Message[];
  /** Seqs of the messages whose rows are on screen. */
  visible: readonly number[];
  /** The conversation's seen-ahead set, changed in place. */
  seen: Set<number>;
  showActivity: boolean;
  jumped: ReadonlySet<number>;
  bottom: boolean;
  filter: string | null;
  generalMode: boolean;
}

export class ReadTracker {
  private seq: number;
  private held = false;
  private atEnd = false;

  constructor(base: number) {
    this.seq = base;
  }

  /** The user moved the marker back to `marker`: nothing is read until `release`. */
  hold(marker: number): void {
    this.seq = marker;
    this.held = true;
  }

  /** The user moved in the view by their own input; true when that ended a hold. */
  release(): boolean {
    const was = this.held;
    this.held = false;
    return was;
  }

  /** The last advance stood at the bottom of every message: one coming at the end is read with it. */
  readsAtEnd(): boolean {
    return this.atEnd && !this.held;
  }

  /** The seq to mark read up to, or null while held. */
  advance(input: ReadInput): number | null {
    this.atEnd = false;
    if (this.held) return null;
    const { conversation: c, messages } = input;
    const seqs = [...input.visible];
    // Only seqs above the read position can move it.
    const readSeq = Math.max(this.seq, c.lastReadSeq ?? 0, c.historyFromSeq ?? 0);
    // Messages the user is never shown are read as they pass.
    for (let i = firstAfter(messages, readSeq); i < messages.length; i++) {
      const m = messages[i];
      if (isDerivedFromMessage(m) || (!input.showActivity && !input.jumped.has(m.seq) && isIssueActivity(m))) seqs.push(m.seq);
    }
    let tracker = advanceSeenSeq(readSeq, input.seen, seqs);
    const lastLoaded = messages[messages.length - 1]?.seq ?? 0;
    const everything = input.filter === allTopicsFilter || (input.filter === null && !input.generalMode);
    this.atEnd = input.bottom && everything;
    if (this.atEnd && lastLoaded > tracker) {
      tracker = lastLoaded;
      input.seen.clear();
    }
    this.seq = tracker;
    return tracker;
  }
}
