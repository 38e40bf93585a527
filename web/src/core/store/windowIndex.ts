// Where each message id stands in each conversation's window, so that an event finds its message in
// one step instead of comparing ids along the window. A conversation's positions belong to the window
// last made through them; a window made any other way (a page loaded, older messages, a cut, a reload)
// is not that window, and is indexed again at its first lookup.
import type { Message } from '../entities';
import { upsertAt } from '../helpers';

interface Positions {
  window: readonly Message[];
  at: Map<string, number>;
}

export class WindowIndex {
  private byConversation = new Map<string, Positions>();

  private positions(conversationId: string, window: readonly Message[]): Positions {
    let kept = this.byConversation.get(conversationId);
    if (kept?.window !== window) {
      const at = new Map<string, number>();
      // The first entry of an id is the one a search along the window finds.
      window.forEach((m, i) => at.has(m.id) || at.set(m.id, i));
      kept = { window, at };
      this.byConversation.set(conversationId, kept);
    }
    return kept;
  }

  /** The message of that id in the conversation's window, if it holds one. */
  find(conversationId: string, window: readonly Message[], id: string): Message | undefined {
    const at = this.positions(conversationId, window).at.get(id);
    return at === undefined ? undefined : window[at];
  }

  /** The window with the message in place, as `upsertBySeq` makes it; the positions move to the new window. */
  upsert(conversationId: string, window: readonly Message[], message: Message): Message[] {
    const kept = this.positions(conversationId, window);
    const index = kept.at.get(message.id) ?? -1;
    const next = upsertAt(window, message, index);
    const last = window[window.length - 1];
    if (index < 0 && last && message.seq <= last.seq) {
      // Sorted in: the messages after it moved, so the next lookup indexes the window again.
      this.byConversation.delete(conversationId);
      return next;
    }
    if (index < 0) kept.at.set(message.id, window.length);
    kept.window = next;
    return next;
  }

  /** Forgets every window: the store's windows were replaced together, or the session ended. */
  clear(): void {
    this.byConversation.clear();
  }
}
