// The tasks of one chat: the open ones by urgency, then the closed ones, newest closed first, folded
// under a toggle. Sub-tasks stand under their parent when it lives in this chat, as rows of their own
// when it lives elsewhere.
import { useEffect, useMemo, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { topLevelIssues } from './issueLists';
import { IssueQuickAdd } from './IssueQuickAdd';
import { IssueGroup, IssueRow } from './IssueRow';
import { closedIssueOrder, isIssueClosed, issueUrgencyOrder } from './issueRules';
import { taskOpeners } from './taskOpeners';
import './taskCards.css';

export interface ConversationIssuesListProps {
  conversationId: string;
  canCreate: boolean;
  onOpen: (issueId: string) => void;
}

export function ConversationIssuesList({ conversationId, canCreate, onOpen }: ConversationIssuesListProps) {
  useLanguage();
  const issues = useClientStore((s) => s.issues);
  const [doneOpen, setDoneOpen] = useState(false);
  useEffect(() => {
    clientStore.loadIssues({ conversationId }).catch(() => {
      // The held tasks stay listed; the next visit asks again.
    });
  }, [conversationId]);
  const { open, closed } = useMemo(() => {
    const inChat = Object.values(issues).filter((i) => i.conversationId === conversationId);
    const top = topLevelIssues(inChat, issues);
    return {
      open: top.filter((i) => !isIssueClosed(i)).sort(issueUrgencyOrder),
      closed: top.filter(isIssueClosed).sort(closedIssueOrder),
    };
  }, [issues, conversationId]);
  return (
    <div className="conv-issues" data-conversation-id={conversationId}>
      {canCreate ? <IssueQuickAdd conversationId={conversationId} /> : null}
      {open.length === 0 ? <p className="muted small">{translate('issue.noIssues')}</p> : null}
      {open.length > 0 ? (
        <div className="list">
          {open.map((i) => (
            <IssueGroup key={i.id} i={i} showWhere={false} onOpen={onOpen} openers={taskOpeners} />
          ))}
        </div>
      ) : null}
      {closed.length > 0 ? (
        <>
          <button type="button" className="link-btn small conv-issues-done" aria-expanded={doneOpen} onClick={() => setDoneOpen((held) => !held)}>
            {`${doneOpen ? '⌄' : '›'} ${translate('issue.doneCount', { n: closed.length })}`}
          </button>
          {doneOpen ? (
            <div className="list conv-issues-closed">
              {closed.map((i) => (
                <IssueRow key={i.id} i={i} showWhere={false} onOpen={onOpen} openers={taskOpeners} />
              ))}
            </div>
          ) : null}
        </>
      ) : null}
    </div>
  );
}
