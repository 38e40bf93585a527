import type { ComponentType } from 'react';
import { AgendaScreen } from '../../calls/AgendaScreen';
import { CallsScreen } from '../../calls/CallsScreen';
import { TraceScreen } from '../../groups/TraceScreen';
import { translate } from '../../frame/i18n';
import { PaneHead } from '../../frame/grid/PaneControls';
import type { PaneFrame } from '../../frame/grid/paneFrame';
import '../../frame/grid/pickers.css';

export type SectionKind = 'agenda' | 'trazo' | 'calls';

const sections: Record<SectionKind, { icon: string; title: string; Screen: ComponentType }> = {
  agenda: { icon: '▦', title: 'nav.agenda', Screen: AgendaScreen },
  trazo: { icon: '⑂', title: 'nav.trazo', Screen: TraceScreen },
  calls: { icon: '☎', title: 'nav.calls', Screen: CallsScreen },
};

/** A whole section (calendar, trace or calls) as a grid pane, its own page scrolling inside. */
export function SectionPane({ kind, frame }: { kind: SectionKind; frame: PaneFrame }) {
  const { icon, title, Screen } = sections[kind];
  return (
    <div className="section-pane">
      <PaneHead icon={icon} title={translate(title)} frame={frame} />
      <div className="section-pane-body">
        <Screen />
      </div>
    </div>
  );
}
