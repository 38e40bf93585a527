import { translate } from '../i18n';
import { GridGlyph } from './GridGlyph';
import { useGridSideOpen, useWideScreen } from './hooks';
import { setGridSideOpen } from './paneGridStore';

/** Shows or hides the grid beside the mail and WhatsApp pages. */
export function GridSideToggle() {
  const wide = useWideScreen();
  const on = useGridSideOpen();
  if (!wide) return null;
  const text = translate(on ? 'grid.sideOff' : 'grid.side');
  return (
    <button type="button" className={on ? 'btn small primary grid-side-toggle' : 'btn small grid-side-toggle'} aria-pressed={on} title={text} onClick={() => setGridSideOpen(!on)}>
      <GridGlyph />
      {text}
    </button>
  );
}
