// What the message rows are given of the bootstrap. Every new message moves the conversation list, and
// with it the bootstrap record; rows show people, organizations and the user, never that list, so
// they keep the record they have until anything else in it changes.
import { useRef } from 'react';
import type { Bootstrap } from '../../core/entities';

/** Whether the two records differ in anything but the conversation list. */
function differsForRows(a: Bootstrap, b: Bootstrap): boolean {
  const keys = new Set([...Object.keys(a), ...Object.keys(b)] as (keyof Bootstrap)[]);
  for (const key of keys) if (key !== 'conversations' && a[key] !== b[key]) return true;
  return false;
}

/** The bootstrap for the rows: the one given before, while only the conversation list changed since. */
export function useRowData(data: Bootstrap): Bootstrap {
  const held = useRef(data);
  if (held.current !== data && differsForRows(held.current, data)) held.current = data;
  return held.current;
}
