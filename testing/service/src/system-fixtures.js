// One system message of every kind the conversation view tells apart, for its browser tests: each
// names the card slot or line its body must reach.

/** [what the view shows, body]; "line" is a system line, "nothing" no row at all. */
export const systemFixtures = [
  ['nothing', '{"k":"qx.actions",'],
  ['SharedMailMessage', '{"k":"mail.shared","emailId":"mail-1","subject":"Oferta"}'],
  ['SharedWaMessage', '{"k":"wa.shared","text":"Hola desde WhatsApp"}'],
  ['CommentsLine', '{"k":"mail.comments","emailId":"mail-1","count":2,"title":"Oferta"}'],
  ['line', '{"k":"mail.replied","emailId":"mail-1","subject":"Oferta"}'],
  ['IssueNoticeCard', '{"k":"issue.overdue","issueId":"issue-9","title":"Pago","dueDate":"2026-03-05"}'],
  ['EventCard', '{"k":"event.created","eventId":"event-1","title":"Demo"}'],
  ['TaskCard', '{"k":"issue.created","issueId":"issue-1","title":"Factura"}'],
  ['line', '{"k":"issue.created","issueId":"issue-2","parentIssueId":"issue-1","title":"Subtarea"}'],
  ['nothing', '{"k":"derived.from","messageId":"m0"}'],
  ['line', '{"k":"something.new","issueId":"issue-3"}'],
  ['line', '{"k":"something.else","eventId":"event-2"}'],
  ['line', '{"k":"call.transcript","callId":"call-1"}'],
  ['line', '{"k":"call.ended","durationSec":65, "note":"x" oops'],
];
