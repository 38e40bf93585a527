// Per-user changes the browser tests lay over the bootstrap answer: conversation fields (unread
// counts, mentions, mutes), feature flags and top-level fields. Present only with --test.
import { defineSlice, state } from '../state.js';
import { fail } from '../http.js';

defineSlice('bootstrapOverrides', () => ({}));

export function applyBootstrapOverrides(answer, userId) {
  const own = state.bootstrapOverrides[userId];
  if (!own) return answer;
  const conversations = answer.conversations.map((c) => (own.conversations[c.id] ? { ...c, ...own.conversations[c.id] } : c));
  const laid = { ...answer, ...own.fields };
  return { ...laid, me: { ...laid.me, ...own.me }, conversations, features: { ...answer.features, ...own.features } };
}

export default function registerBootstrapOverrides(app) {
  if (!app.options.test) return;
  // POST /__test/bootstrap-overrides {userId, conversations?: {id: fields}, features?: {...}, fields?: {...}, me?: {...}}
  app.post('/__test/bootstrap-overrides', (req) => {
    const { userId, conversations = {}, features = {}, fields = {}, me = {} } = req.body ?? {};
    if (typeof userId !== 'string') throw fail(400, 'bad_request', 'userId is required');
    const own = (state.bootstrapOverrides[userId] ??= { conversations: {}, features: {}, fields: {}, me: {} });
    for (const [id, patch] of Object.entries(conversations)) own.conversations[id] = { ...own.conversations[id], ...patch };
    Object.assign(own.features, features);
    Object.assign(own.fields, fields);
    Object.assign(own.me, me);
    return { ok: true };
  });
}
