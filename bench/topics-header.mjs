// The conversation's head and topics over a 10,000-message window: the topic filter's switch, the
// options popover's opening and one zoom step, each measured in a page and double of its own.
// Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/topics-header.mjs
import { runEach } from './run-each.mjs';

runEach(['topic-filter.mjs', 'header-popover.mjs', 'conv-zoom.mjs']);
