// The last stage each task's flow card showed, for the page's life and one signed-in user: a card whose
// stage differs from the remembered one has just changed, also when it mounts in its new column or when
// the view opens again after the change.
import { useEffect, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import type { IssueStage } from './issueRules';

export const JUST_CHANGED_MS = 2600;

/** Per task: the stage last shown and when it changed to it (never, for the first stage seen). */
const seen = new Map<string, { stage: IssueStage; at: number }>();
let identity = '';

/** Records the stage shown now; answers since when the task has stood in it. Another user starts afresh. */
export function rememberStage(taskId: string, stage: IssueStage, now: number): number {
  const user = clientStore.getSessionIdentity();
  if (user !== identity) {
    identity = user;
    seen.clear();
  }
  const held = seen.get(taskId);
  if (held?.stage === stage) return held.at;
  const at = held ? now : Number.NEGATIVE_INFINITY;
  seen.set(taskId, { stage, at });
  return at;
}

/** The stage the card just moved to, for 2600 ms after the change; null otherwise. */
export function useStageChanged(taskId: string, stage: IssueStage): IssueStage | null {
  const [changed, setChanged] = useState<IssueStage | null>(null);
  useEffect(() => {
    const now = Date.now();
    const left = rememberStage(taskId, stage, now) + JUST_CHANGED_MS - now;
    if (left <= 0) {
      setChanged(null);
      return;
    }
    setChanged(stage);
    const timer = setTimeout(() => setChanged(null), left);
    return () => clearTimeout(timer);
  }, [taskId, stage]);
  return changed;
}
