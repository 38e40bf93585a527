// Notices for the frame raised by changes of messages already on screen.
import type { Message } from '../entities';
import { TimedLayer } from './timed';

export abstract class NoticesLayer extends TimedLayer {
  /**
   * At most one "reaction" notice per update: the first reaction, in list order, that another person
   * added to one of the user's messages. Removed reactions raise nothing.
   */
  noticeReaction(previous: Message | undefined, updated: Message): void {
    const me = this.state.data?.me.id;
    if (!previous || !me || updated.authorId !== me) return;
    const before = new Set<string>();
    for (const r of previous.reactions ?? []) for (const userId of r.userIds) before.add(`${r.emoji}\u0000${userId}`);
    for (const r of updated.reactions ?? []) {
      for (const userId of r.userIds) {
        if (userId === me || before.has(`${r.emoji}\u0000${userId}`)) continue;
        this.opts.onNotice({ kind: 'reaction', conversationId: updated.conversationId, message: updated, userId, emoji: r.emoji });
        return;
      }
    }
  }
}
