// The demo a `--demo` run lays over the fixture, one layer per feature, in this order: the people and
// chats come with the directory's own seed (people-and-chats.js); the layers below fill the rest.
import './tasks.js';
import './calendar.js';
import './calls.js';
import './conversations.js';
import './files.js';
import './mail.js';
import './agents.js';
