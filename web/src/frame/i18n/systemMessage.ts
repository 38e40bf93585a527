import { currentLocale } from './language';
import { formatDueDate } from './format';
import { hasText, translate } from './translate';
import { twoDigits } from '../../core/calendarKeys';

type Fields = Record<string, unknown>;

// A quoted name, a colon right after it, and a JSON scalar.
const PAIR = /"([A-Za-z0-9_]+)":("(?:[^"\\]|\\.)*"|-?\d+(?:\.\d+)?|true|false|null)/g;

/** Reads what it can from a body that looks like an object but is not valid JSON. */
function scanFields(body: string): Fields {
  const fields: Fields = {};
  for (const [, name, raw] of body.matchAll(PAIR)) {
    try {
      fields[name] = JSON.parse(raw);
    } catch {
      // A value that does not parse is left out.
    }
  }
  return fields;
}

function readFields(body: string): Fields {
  try {
    const parsed: unknown = JSON.parse(body);
    if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) return parsed as Fields;
    return {};
  } catch {
    return scanFields(body);
  }
}

function keyOf(fields: Fields, kind: string): string {
  if (kind === 'members.added' && fields.history === 'all') return 'sys.members.added.all';
  if (kind === 'side.started' && typeof fields.parentName === 'string' && fields.parentName !== '') {
    return 'sys.side.startedIn';
  }
  return `sys.${kind}`;
}

function addDerived(fields: Fields): Fields {
  const vars: Fields = { ...fields };
  if (typeof fields.durationSec === 'number') {
    const seconds = Math.floor(fields.durationSec);
    vars.duration = `${Math.floor(seconds / 60)}:${twoDigits(seconds % 60)}`;
  }
  if (fields.startsAt !== undefined && fields.startsAt !== null) {
    const at = new Date(fields.startsAt as string | number);
    const locale = currentLocale();
    vars.when = new Intl.DateTimeFormat(locale, {
      weekday: 'short',
      day: 'numeric',
      month: 'short',
      hour: '2-digit',
      minute: '2-digit',
    }).format(at);
    vars.time = new Intl.DateTimeFormat(locale, { hour: 'numeric', minute: '2-digit' }).format(at);
  }
  if (typeof fields.dueDate === 'string') vars.date = formatDueDate(fields.dueDate);
  return vars;
}

/** The user text of a system message; any body it cannot read comes back as it is. */
export function systemMessageText(body: string): string {
  if (!body.startsWith('{')) return body;
  try {
    const fields = readFields(body);
    if (typeof fields.k !== 'string') return body;
    const key = keyOf(fields, fields.k);
    if (!hasText(key)) return body;
    return translate(key, addDerived(fields));
  } catch {
    return body;
  }
}
