// Where a task stands, as every task row, card and table row shows it.
import type { Issue } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { useLanguage } from '../frame/i18n';
import { issueAssigneeIds, issueStage, stageIcons, stageLabelFor } from './issueRules';

export function IssueStatePill({ i }: { i: Issue }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const stage = issueStage(i);
  const live = stage === 'processing' && !!i.claimedBy;
  const people = data?.people ?? [];
  const question = stage === 'blocked' && issueAssigneeIds(i).some((id) => people.some((p) => p.id === id && p.kind === 'agent'));
  const classes = ['state-pill', `state-${stage}`, live ? 'is-live' : '', question ? 'is-question' : ''].filter(Boolean).join(' ');
  return (
    <span className={classes}>
      {live ? <span className="fc-pulse" aria-hidden="true" /> : question ? '❓' : stageIcons[stage]} {stageLabelFor(stage, i, data)}
    </span>
  );
}
