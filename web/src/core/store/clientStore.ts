// The client store: one class assembled from the layers of its groups, and its single instance.
//   StoreCore (core.ts)            state, change notification, session identity
//   RequestLayer (request.ts)      raw, request, sharedGet
//   PersistenceLayer (persistence.ts)  kv copy of the bootstrap and recent conversations
//   WaPrivacyLayer (waPrivacy.ts)     WhatsApp privacy states, epochs and the request guard
//   TokenLayer (tokens.ts)             access token, shared refresh under the Web Lock
//   SessionLayer (session.ts)          start, sign-in, sign-out, bootstrap, page return
//   CallsLayer (calls.ts)              live calls by conversation
//   IssuesLayer (issues.ts)            tasks and the task inbox
//   TopicsLayer, MailLayer, MeLayer (topics.ts, mail.ts, me.ts)  merges of topics, mails, WhatsApp inbox, me
//   TimedLayer (timed.ts)              reminders, scheduled messages and calendar events
//   ... the conversation groups (notices, read markers, event application, windows)
//   SocketLayer (socket.ts)            the socket channel; it sits over the conversation groups
//   OutboxLayer (outbox.ts)            queued messages, delivered over the channel or by REST
//   ConversationEventsLayer (conversationEvents.ts)  conv.event and typing
//   AccountEventsLayer (accountEvents.ts)            account.event
//   FilesLayer (files.ts)              uploads, private media downloads, storage figures
//   CallRequestsLayer, IssueRequestsLayer, MessageRequestsLayer, TimedRequestsLayer, MailRequestsLayer,
//   SettingsRequestsLayer, AdminRequestsLayer (*Requests.ts)   the feature requests, over the merges above
// A further group adds its layer under SocketLayer (or over the previous top when it needs the events).
// The session's lifecycle runs through every layer (StoreCore's resetOnSignOut, readyState, afterSignIn,
// keptThroughSignOut): a layer overrides the steps it has a part in and calls its parent, so the session
// names only its own fields and a new layer joins sign-in and sign-out without an edit elsewhere.
import { serviceOrigin } from '../helpers';
import { openKvStore } from '../kv';
import { forwardNotice } from '../notices';
import { deviceName, pageStorage, platform } from '../platform';
import { refreshTokenStoreFor } from '../refreshTokenStore';
import { shellBridge } from '../shellBridge';
import { AdminRequestsLayer } from './adminRequests';
import { storedSessionMark } from './sessionMark';
import { makeUseClientStore } from './useClientStore';

export class ClientStore extends AdminRequestsLayer {}

export const clientStore = new ClientStore({
  onNotice: forwardNotice,
  baseUrl: serviceOrigin,
  platform,
  deviceName,
  storage: openKvStore(),
  secrets: refreshTokenStoreFor(platform, shellBridge(), pageStorage('localStorage')),
  sessionMark: platform === 'web' ? storedSessionMark(pageStorage('localStorage')) : undefined,
});

export const useClientStore = makeUseClientStore(clientStore);
