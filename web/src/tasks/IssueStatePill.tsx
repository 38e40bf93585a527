// Where a task stands, as every task row, card and table row shows it.
import { memo, useMemo } from 'react';
import type { Issue } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { useLanguage } from '../frame/i18n';
import { issueAssigneeIds, issueStage, stageIcons, stageLabelFor } from './issueRules';

/**
 * Reads only the people and the signed-in user of the bootstrap data, which stay when a task's change
 * renews the rest of it: a screen full of pills then draws again only the pill of the changed task.
 */
export const IssueStatePill = memo(function IssueStatePill({ i }: { i: Issue }) {
  useLanguage();
  const me = useClientStore((s) => s.data?.me);
  const known = useClientStore((s) => s.data?.people);
  const data = useMemo(() => (me ? { me, people: known ?? [] } : null), [me, known]);
  const stage = issueStage(i);
  const live = stage === 'processing' && !!i.claimedBy;
  const people = known ?? [];
  const question = stage === 'blocked' && issueAssigneeIds(i).some((id) => people.some((p) => p.id === id && p.kind === 'agent'));
  const classes = ['state-pill', `state-${stage}`, live ? 'is-live' : '', question ? 'is-question' : ''].filter(Boolean).join(' ');
  return (
    <span className={classes}>
      {live ? <span className="fc-pulse" aria-hidden="true" /> : question ? '❓' : stageIcons[stage]} {stageLabelFor(stage, i, data)}
    </span>
  );
});
