// The files of shared mails, fetched from the sharer's mailbox when someone opens one, and the test
// controls that put mail into a person's mailbox or shared cards into a chat without the mailbox screens.
import { Reply, fail } from '../http.js';
import { findPerson } from '../directory.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { bodyOf, newId, nowIso } from './feature-kit.js';
import { shareInto } from './mail-requests.js';
import { mailboxOf } from './mailbox.js';
import { CATEGORIES } from '../mailbox-fixture.js';

const API = '/api/v1';

// The bytes of mailbox attachments by attachment id; the records carry only {id, name, size, contentType}.
defineSlice('mailFiles', () => ({ bytes: new Map() }));

function sharedAttachment(user, mailId, attachmentId) {
  const mail = state.mail.shared.get(mailId);
  const conversation = mail && state.directory.conversations.find((c) => c.id === mail.conversationId);
  if (!conversation?.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Correo no disponible');
  const attachment = (mail.attachments ?? []).find((a) => a.id === attachmentId);
  if (!attachment) throw fail(404, 'not_found', 'Adjunto no disponible');
  // The seeded mailbox's files have no content of their own: their name stands in for it.
  return { attachment, bytes: state.mailFiles.bytes.get(attachment.id) ?? Buffer.from(attachment.name) };
}

/** A message of a person: {userId, provider?, subject?, from?, to?, attachments?: [{name, contentType, text? or base64?}], ...}. */
function mailboxMessage(body) {
  const { userId, attachments = [], ...fields } = body;
  if (!findPerson(userId)) throw fail(400, 'invalid_request', 'userId names nobody');
  const id = fields.id ?? newId('gm');
  const files = attachments.map((file) => {
    const bytes = file.base64 !== undefined ? Buffer.from(file.base64, 'base64') : Buffer.from(file.text ?? '', 'utf8');
    const record = { id: newId('ma'), name: file.name, size: file.size ?? bytes.length, contentType: file.contentType ?? 'application/octet-stream' };
    state.mailFiles.bytes.set(record.id, bytes);
    return record;
  });
  const message = {
    provider: 'google',
    threadId: `t-${id}`,
    from: { name: 'Textiles del Norte', email: 'compras@textiles.test' },
    to: [{ name: findPerson(userId).name, email: findPerson(userId).email }],
    cc: [],
    subject: '',
    snippet: '',
    body: '',
    date: nowIso(),
    unread: false,
    box: 'inbox',
    // The first category is what an inbox lists unless another is picked.
    category: CATEGORIES[fields.provider ?? 'google']?.[0] ?? null,
    labels: [],
    html: null,
    ...fields,
    id,
    hasAttachments: files.length > 0,
    attachments: files,
  };
  return message;
}

export default function registerMailShared(app) {
  app.get(`${API}/mail/shared/:id/attachments/:attId`, (req) => {
    const { attachment, bytes } = sharedAttachment(requireUser(req), req.params.id, req.params.attId);
    return new Reply(200, bytes, { 'content-type': attachment.contentType });
  });

  if (!app.options.test) return;
  // A message at the top of a connected mailbox.
  app.post('/__test/mail/messages', (req) => {
    const message = mailboxMessage(bodyOf(req));
    mailboxOf(bodyOf(req).userId, message.provider).unshift(message);
    return message;
  });
  // `count` cards of one mailbox message in a chat, as if its member `sharedBy` shared it that many times.
  app.post('/__test/mail/shared', (req) => {
    const { sharedBy, conversationId, count = 1, comment, ...fields } = bodyOf(req);
    const user = findPerson(sharedBy);
    if (!user) throw fail(400, 'invalid_request', 'sharedBy names nobody');
    const mail = mailboxMessage({ userId: sharedBy, ...fields });
    const source = { ...mail, messageId: mail.id, threadKey: mail.threadId, direction: fields.direction ?? 'in', webLink: `https://mail.google.test/${mail.id}` };
    const emails = Array.from({ length: count }, () => shareInto(user, source, [conversationId], comment)[0]);
    return { emails };
  });
}
