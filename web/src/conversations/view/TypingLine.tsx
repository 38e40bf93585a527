import { useEffect, useState } from 'react';
import type { TypingEntry } from '../../core/store/state';
import { translate } from '../../frame/i18n';
import { firstName } from '../../frame/kit';

/** Who is typing here now, by first name; it clears itself when the last signal runs out. */
export function TypingLine({ entries, people }: { entries: TypingEntry[] | undefined; people: (userId: string) => string }) {
  const [now, setNow] = useState(() => Date.now());
  const current = (entries ?? []).filter((e) => e.until > now);
  const next = current.reduce((soonest, e) => Math.min(soonest, e.until), Infinity);
  useEffect(() => setNow(Date.now()), [entries]);
  useEffect(() => {
    if (next === Infinity) return;
    const timer = setTimeout(() => setNow(Date.now()), Math.max(0, next - Date.now()));
    return () => clearTimeout(timer);
  }, [next]);
  const names = current.map((e) => firstName(people(e.userId))).filter(Boolean).join(', ');
  return (
    <div className="conv-typing small muted" aria-live="polite">
      {names ? translate(current.length === 1 ? 'chat.typingOne' : 'chat.typingMany', { names }) : ''}
    </div>
  );
}
