// A list a client loads when it is idle after sign-in that no feature here stores: the calls still running.
import { state } from '../state.js';
import { callAsSeenBy } from '../directory.js';
import { requireUser } from '../sessions.js';

const API = '/api/v1';

export default function registerIdle(app) {
  app.get(`${API}/calls/active`, (req) => {
    const user = requireUser(req);
    const calls = Object.values(state.directory.calls).filter(
      (c) => !c.endedAt && state.directory.conversations.some((v) => v.id === c.conversationId && v.memberIds.includes(user.id)),
    );
    return { calls: calls.map((call) => ({ call: callAsSeenBy(call, user.id) })) };
  });
}
