import { IssuesBoard } from '../../tasks/IssuesBoard';
import { translate } from '../../frame/i18n';
import { PaneHead } from '../../frame/grid/PaneControls';
import type { PaneFrame } from '../../frame/grid/paneFrame';
import '../../frame/grid/pickers.css';

/** The tasks column of the grid: the task lists in a pane of their own. */
export function TasksPane({ frame }: { frame: PaneFrame }) {
  return (
    <div className={frame.active ? 'pane-typed is-active' : 'pane-typed'}>
      <PaneHead icon={<span style={{ fontSize: 18 }}>☑</span>} title={translate('nav.issues')} frame={frame} />
      <div className="pane-scroll">
        <IssuesBoard />
      </div>
    </div>
  );
}
