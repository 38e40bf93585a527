import type { Bootstrap } from '../../core/entities';
import { translate, useLanguage } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';
import { eventColors } from '../calendar/eventRules';

export interface CalendarLegendProps {
  d: Bootstrap;
  /** The conversations in view, hidden ones included, in the order their events come. */
  ids: readonly string[];
  hidden: readonly string[];
  onToggle: (id: string) => void;
  onShowAll: () => void;
}

export function CalendarLegend({ d, ids, hidden, onToggle, onShowAll }: CalendarLegendProps) {
  useLanguage();
  if (ids.length === 0) return null;
  return (
    <div className="cal-legend" role="group">
      {ids.map((id) => {
        const conversation = d.conversations.find((c) => c.id === id);
        const off = hidden.includes(id);
        const { fg } = eventColors(id);
        return (
          <button
            key={id}
            type="button"
            className={off ? 'cal-chip off' : 'cal-chip'}
            data-conversation-id={id}
            aria-pressed={!off}
            title={translate(off ? 'cal.showGroup' : 'cal.hideGroup')}
            onClick={() => onToggle(id)}
          >
            <span className="cal-dot" style={off ? { borderColor: fg } : { background: fg, borderColor: fg }} />
            {conversation ? conversationTitle(d, conversation) : id}
          </button>
        );
      })}
      {hidden.length > 0 ? (
        <button type="button" className="btn small ghost" onClick={onShowAll}>
          {translate('cal.showAll')}
        </button>
      ) : null}
    </div>
  );
}
