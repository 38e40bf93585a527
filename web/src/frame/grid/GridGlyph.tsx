import { useOpenPanes, usePinnedPanes } from './hooks';
import { paneSlots, tasksPaneKey } from './paneKeys';
import './pickers.css';

function markClass(key: string | null, pinned: ReadonlySet<string>, tall = false): string {
  const classes = ['gg-mark'];
  if (tall) classes.push('gg-tall');
  if (key !== null) classes.push(pinned.has(key) ? 'is-pinned' : 'is-on');
  return classes.join(' ');
}

/** A small picture of the grid: the first four main slots and the tasks column, filled as they are. */
export function GridGlyph({ big = false }: { big?: boolean }) {
  const open = useOpenPanes();
  const pinned = usePinnedPanes();
  const slots = paneSlots(open, 4);
  const tasks = open.includes(tasksPaneKey) ? tasksPaneKey : null;
  return (
    <span className={big ? 'grid-glyph big' : 'grid-glyph'} aria-hidden="true">
      {slots.map((key, i) => (
        <span key={i} className={markClass(key, pinned)} />
      ))}
      <span className={markClass(tasks, pinned, true)} />
    </span>
  );
}
