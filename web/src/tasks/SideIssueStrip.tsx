// Above the composer of a side chat about a task: the task, how far its sub-tasks are, and a new sub-task
// that lives in this side chat.
import { useEffect } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { issueChildren } from './issueChildren';
import { isIssueClosed } from './issueRules';
import { openNewSubtask } from './taskOpeners';
import './taskCards.css';

export interface SideIssueStripProps {
  sideId: string;
  issueId: string;
  onOpen: (issueId: string) => void;
}

export function SideIssueStrip({ sideId, issueId, onOpen }: SideIssueStripProps) {
  useLanguage();
  const task = useClientStore((s) => s.issues[issueId]);
  const children = useClientStore((s) => issueChildren(s.issues, issueId));
  // Asked once per task: a task that leaves the store later is not fetched back.
  useEffect(() => {
    if (clientStore.getState().issues[issueId]) return;
    clientStore.issueDetail(issueId).catch(() => {
      // Without the task the strip stays away.
    });
  }, [issueId]);
  if (!task) return null;
  const done = children.filter(isIssueClosed).length;
  return (
    <div className="row side-issue-strip">
      <button type="button" className="link-btn grow side-issue-title" onClick={() => onOpen(task.id)}>
        {`◆ ${task.title}${children.length > 0 ? ` · ☑ ${done}/${children.length}` : ''}`}
      </button>
      <button type="button" className="btn small" onClick={() => openNewSubtask(task, sideId)}>
        {`＋ ${translate('task.short')}`}
      </button>
    </div>
  );
}
