// One entry of the rail: glyph, label, the count or mention badge, and the drag that places its section in the grid.
import type { MouseEvent, ReactNode } from 'react';
import { setGridDragData } from '../../frame/grid/dragData';
import type { SectionPaneKind } from '../../frame/grid/paneKeys';
import { translate } from '../../frame/i18n';

type Tone = 'brand' | 'wa' | 'mail' | 'missed' | 'call';

interface RailItemProps {
  icon: ReactNode;
  label: string;
  on?: boolean;
  count?: number;
  tone?: Tone;
  dot?: boolean;
  at?: number;
  drag?: SectionPaneKind;
  onClick: (event: MouseEvent<HTMLButtonElement>) => void;
  ariaLabel?: string;
  countText?: string;
}

export function RailItem({ icon, label, on = false, count = 0, tone = 'brand', dot = false, at = 0, drag, onClick, ariaLabel, countText }: RailItemProps) {
  const lit = count > 0 || at > 0;
  let badge: ReactNode = null;
  if (at > 0) badge = <span className="rail-count tone-brand">{at === 1 ? '@' : `@${at}`}</span>;
  else if (count > 0) badge = <span className={`rail-count tone-${tone}`}>{countText ?? (count > 99 ? '99+' : count)}</span>;
  else if (dot) badge = <span className={`rail-dot tone-${tone}`} />;
  return (
    <button
      type="button"
      className={`rail-item${lit ? ` lit tone-${tone}` : ''}${on ? ' on' : ''}`}
      aria-current={on ? 'page' : undefined}
      aria-label={ariaLabel ?? (count > 0 ? `${label}, ${count}` : label)}
      title={drag ? `${label} · ${translate('grid.railDrag')}` : label}
      draggable={drag ? true : undefined}
      onDragStart={drag ? (event) => setGridDragData(event, 'section', { section: drag }, label) : undefined}
      onClick={onClick}
    >
      <span className="rail-glyph">
        {icon}
        {badge}
      </span>
      <span className="rail-label">{label}</span>
    </button>
  );
}
