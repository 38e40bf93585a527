// The task lists as a pane shows them: the open tasks the client holds, each opening on the tasks page.
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { navigate } from '../frame/router';
import { IssueRow } from './IssueRow';
import { isIssueClosed } from './isIssueClosed';

export function IssuesBoard() {
  const issues = useClientStore((s) => s.issues);
  const open = Object.values(issues).filter((i) => !isIssueClosed(i));
  const openTask = (id: string) => navigate(`/asuntos?issue=${encodeURIComponent(id)}`);
  return (
    <div className="issues-board list">
      {open.length === 0 ? <p className="empty">{translate('issue.noIssues')}</p> : open.map((i) => <IssueRow key={i.id} i={i} onOpen={openTask} />)}
    </div>
  );
}
