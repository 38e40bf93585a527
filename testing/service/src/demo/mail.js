// The demo's mail and WhatsApp: two of Ana's threads pinned, a supplier's mail shared into the
// purchasing group with a comment, and the replies the assistant drafted for her WhatsApp chats
// (her two WhatsApp accounts and their chats come with the fixture).
import { defineDemoLayer, state } from '../state.js';
import { findPerson } from '../directory.js';
import { mailboxOf } from '../routes/mailbox.js';
import { shareInto } from '../routes/mail-requests.js';
import { waIds } from '../routes/whatsapp.js';
import { chats, demoClock, demoId, who } from './base.js';

function layMail(clock) {
  const ana = findPerson(who.ana);
  // Mail of the customers and suppliers, not the newsletter the mail tests use.
  const inbox = mailboxOf(ana.id, 'google').filter((m) => m.box === 'inbox' && m.id !== 'gm-hostile');
  const pin = (mail, main) => ({
    provider: mail.provider, threadKey: mail.threadId, messageId: mail.id, subject: mail.subject, from: mail.from, date: mail.date,
    mainPinnedAt: main ? clock.ago(60) : null, mailPinnedAt: clock.ago(120),
  });
  state.mail.pins[ana.id] = [pin(inbox[0], true), pin(inbox[3], false)];
  const shared = inbox[1];
  shareInto(ana, { ...shared, messageId: shared.id, threadKey: shared.threadId }, [chats.compras, chats.aduanas], 'Miren esto antes del comité.');
}

function layDrafts() {
  const draft = (n, to, account, text) => ({ id: demoId('da000000', n), ownerId: who.ana, to, account, source: 'qx', text });
  state.mail.drafts.push(
    draft(1, waIds.chatCliente, waIds.anaBusiness, 'Hola, les envío hoy la cotización del transporte a Bucaramanga.'),
    draft(2, waIds.chatBruno, waIds.anaPersonal, 'Sí, salió a las 6 por Honda.'),
  );
}

defineDemoLayer(() => {
  const clock = demoClock();
  layMail(clock);
  layDrafts();
});
