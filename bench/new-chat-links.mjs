// The new chat dialog's keystrokes with 2,000 more people, and the conversation view's scroll over
// 10,000 messages carrying link previews and folded link groups, each in a page and double of its
// own. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/new-chat-links.mjs
import { runEach } from './run-each.mjs';

runEach(['new-chat.mjs', 'link-scroll.mjs']);
