// Shared mails and the WhatsApp inbox entries of the bootstrap, as answers and events bring them.
import type { SharedMail, WaChat } from '../entities';
import { TopicsLayer } from './topics';

export abstract class MailLayer extends TopicsLayer {
  /** Merges one shared mail and returns the stored record: a summary never replaces a held full body. */
  putMail(mail: SharedMail): SharedMail {
    const held = this.state.mails[mail.id];
    const stored = !mail.full && held?.full ? { ...mail, body: held.body, full: true } : mail;
    this.set({ mails: { ...this.state.mails, [mail.id]: stored } });
    return stored;
  }

  /** Puts a chat in the inbox at the end, or takes it out when it is out of the inbox, hidden or private. */
  putWaInbox(chat: WaChat): void {
    const data = this.state.data;
    if (!data) return;
    const rest = data.waInbox.filter((c) => !(c.accountId === chat.accountId && c.jid === chat.jid));
    const listed = Boolean(chat.inboxPlace) && !chat.hidden && this.isWaChatVisible(chat.accountId, chat.jid);
    this.set({ data: { ...data, waInbox: listed ? [...rest, chat] : rest } });
  }
}
