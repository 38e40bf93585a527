// Where the task stands and what can happen next: its stage, who has it and since when, a hint, a note
// that goes with the change, and the actions the stage allows.
import { useRef, useState } from 'react';
import type { Issue, IssueReview, Person } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import type { IssueFields } from '../core/store/issueRequests';
import { errorText, translate } from '../frame/i18n';
import { orgById, personById, sessionGuard } from '../frame/kit';
import { giveIssueTo } from './issueActions';
import { ageText, conversationAgents, issueAssigneeIds, issueStage, isPersonalIssue, type IssueStage } from './issueRules';
import { IssueStatePill } from './IssueStatePill';
import { UploadChips, UploadControls, useIssueUploads } from './useIssueUploads';

const MAX_NOTE = 4000;
const NO_NOTE: ReadonlySet<IssueStage> = new Set(['done', 'cancelled', 'waiting']);

interface Chip {
  icon: string;
  text: string;
  run: () => Promise<void> | void;
  primary?: boolean;
  ghost?: boolean;
  title?: string;
}

function sinceOf(task: Issue, stage: IssueStage): string | null | undefined {
  if (stage === 'review' || stage === 'human' || stage === 'returned' || stage === 'deploying') return task.reviewAt;
  if (stage === 'done' || stage === 'cancelled') return task.closedAt ?? task.reviewAt;
  return task.statusSince;
}

function hintOf(stage: IssueStage, task: Issue, agents: readonly Person[], agentAssigned: boolean): string {
  switch (stage) {
    case 'waiting':
      return translate(agents.length > 0 ? 'bar.hintWaitingAgents' : 'bar.hintWaiting');
    case 'assigned':
      return agentAssigned ? translate('bar.hintAssignedAgent') : '';
    case 'processing':
      return task.claimedBy ? translate('bar.hintClaimed') : '';
    case 'blocked':
      return translate(agentAssigned ? 'bar.hintBlockedAgent' : 'bar.hintBlocked');
    case 'deploying':
      return translate('bar.hintDeploying');
    case 'returned':
      return translate('bar.hintReturned');
    case 'review':
      return translate('bar.hintReview');
    case 'human':
      return translate('bar.hintHuman');
    default:
      return '';
  }
}

export interface IssueStateBarProps {
  i: Issue;
  orgIds: readonly string[];
  onError: (text: string) => void;
}

export function IssueStateBar({ i, orgIds, onError }: IssueStateBarProps) {
  const data = useClientStore((s) => s.data);
  const [note, setNote] = useState('');
  const [busy, setBusy] = useState(false);
  const uploads = useIssueUploads(i.id);
  const running = useRef(false);
  // The note a change already sent as a comment: trying the change again does not send it twice.
  const sentNote = useRef<string | null>(null);
  if (!data) return null;
  const me = data.me.id;
  const stage = issueStage(i);
  const agents = isPersonalIssue(i) ? [] : conversationAgents(data, i.conversationId);
  const assignees = issueAssigneeIds(i).map((id) => personById(data, id) ?? (id === me ? { id, name: data.me.name, kind: 'human' as const } : null));
  const agentAssigned = assignees.some((p) => p?.kind === 'agent');
  const isAgent = (id: string | null | undefined) => !!id && personById(data, id)?.kind === 'agent';
  const byAgent = isAgent(i.reviewRequestedBy);
  const latest = () => clientStore.getState().issues[i.id] ?? i;
  const text = note.trim();
  const fileIds = uploads.files.map((f) => f.id);

  const act = (step: () => Promise<void>, keepNote = false) => async () => {
    // A file still uploading would miss the change it was meant for.
    if (running.current || uploads.uploading) return;
    running.current = true;
    setBusy(true);
    const sameSession = sessionGuard();
    try {
      await step();
      if (!keepNote) {
        setNote('');
        uploads.clear();
        sentNote.current = null;
      }
    } catch (error) {
      // A failure that arrives after a sign-out belongs to nobody on screen.
      if (sameSession()) onError(errorText(error));
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  const commentFirst = async () => {
    if (!text && fileIds.length === 0) return;
    const key = JSON.stringify([text, fileIds]);
    if (sentNote.current === key) return;
    await clientStore.commentIssue(i.id, text, fileIds);
    sentNote.current = key;
  };
  const sendReview = (value: IssueReview) => act(async () => {
    await clientStore.reviewIssue(i.id, value, text || undefined, fileIds);
  });
  // A review carries files only together with a note: say so rather than drop them without a word.
  const review = (value: IssueReview) => () => {
    if (!text && fileIds.length > 0) {
      onError(translate('bar.filesNeedNote'));
      return;
    }
    return sendReview(value)();
  };
  const change = (patch: IssueFields, clearReview = false) => act(async () => {
    await commentFirst();
    if (clearReview && latest().review) await clientStore.reviewIssue(i.id, null);
    await clientStore.updateIssue(i.id, patch);
  });
  const take = change({ assigneeIds: [me], status: 'in_progress' }, true);
  const give = (agent: Person) => act(async () => {
    await commentFirst();
    await giveIssueTo(latest(), agent.id);
  });
  const giveBack = () => {
    if (!text) {
      onError(translate('bar.returnNeedsNote'));
      return;
    }
    return sendReview('changes')();
  };
  const drop = (clearReview = false): Chip => ({ icon: '✖', text: translate('bar.drop'), run: change({ status: 'cancelled' }, clearReview), ghost: true });
  const complete = (clearReview = false, primary = false): Chip => ({ icon: '✅', text: translate('bar.complete'), run: change({ status: 'done' }, clearReview), primary });
  const waitReply: Chip = { icon: '⏸', text: translate('bar.waitReply'), run: change({ status: 'waiting' }) };

  const chips: Chip[] = [];
  switch (stage) {
    case 'waiting':
      agents.forEach((agent, n) => chips.push({ icon: '🤖', text: `${translate('bar.giveTo')} ${agent.name}`, run: give(agent), primary: n === 0, title: translate('bar.giveTip') }));
      chips.push({ icon: '⚙️', text: translate('bar.take'), run: take, primary: agents.length === 0 }, drop());
      break;
    case 'assigned':
      chips.push({ icon: '▶', text: translate('bar.start'), run: change({ status: 'in_progress' }), primary: true }, waitReply, complete(), drop());
      break;
    case 'processing':
      if (!isPersonalIssue(i)) chips.push({ icon: '👀', text: translate('bar.toReview'), run: review('pending'), primary: true });
      chips.push(waitReply, complete(false, isPersonalIssue(i)), drop());
      break;
    case 'blocked':
      chips.push({ icon: '▶', text: translate('bar.resume'), run: change({ status: 'in_progress' }), primary: true }, complete(), drop());
      break;
    case 'returned':
      chips.push({ icon: '👀', text: translate('bar.toReviewAgain'), run: review('pending'), primary: true }, complete(true), drop(true));
      break;
    case 'review':
      chips.push({ icon: '✅', text: translate('bar.approve'), run: review('approved'), primary: true });
      if (byAgent) chips.push({ icon: '🚀', text: translate('bar.deploy'), run: review('deploy'), title: translate('bar.deployTip') });
      chips.push(
        { icon: '↩', text: translate(byAgent ? 'bar.returnAi' : 'bar.return'), run: giveBack, title: translate('bar.returnTip') },
        { icon: '🙋', text: translate('bar.toPerson'), run: review('human') },
      );
      break;
    case 'deploying':
      chips.push({ icon: '⚙️', text: translate('bar.takeInstead'), run: take, ghost: true, title: translate('bar.takeInsteadTip') }, drop(true));
      break;
    case 'human':
      chips.push({ icon: '⚙️', text: translate('bar.take'), run: take, primary: true }, complete(true), drop(true));
      break;
    default:
      chips.push({ icon: '↺', text: translate('issue.reopen'), run: change({ status: 'open' }, true) });
  }

  const names = assignees
    .filter((p): p is NonNullable<typeof p> => !!p)
    .map((p) => (p.id === me ? translate('issue.me') : p.kind === 'agent' ? `🤖 ${p.name}` : p.name));
  const since = ageText(sinceOf(i, stage));
  const hint = hintOf(stage, i, agents, agentAssigned);
  const showWaitingOn = stage === 'blocked' && orgIds.length > 1;
  return (
    <section className={`issue-q state-bar is-${stage}`}>
      <div className="state-bar-head">
        <span className="muted">{translate('bar.status')}</span> · <IssueStatePill i={i} />
        {stage !== 'waiting' && names.length > 0 ? <span className="state-bar-who"> {names.join(', ')}</span> : null}
        {since ? <span className="muted"> · {since}</span> : null}
      </div>
      {hint ? <p className="state-bar-hint small">{hint}</p> : null}
      {showWaitingOn ? (
        <div className="row state-bar-orgs">
          <span className="small">{`${translate('issue.waitingOn')}:`}</span>
          {orgIds.map((orgId) => (
            <button
              key={orgId}
              type="button"
              className={['chip', i.waitingOnOrgId === orgId ? 'on' : ''].filter(Boolean).join(' ')}
              aria-pressed={i.waitingOnOrgId === orgId}
              onClick={act(async () => {
                await clientStore.updateIssue(i.id, { waitingOnOrgId: i.waitingOnOrgId === orgId ? null : orgId });
              }, true)}
            >
              {orgById(data, orgId)?.name ?? orgId}
            </button>
          ))}
        </div>
      ) : null}
      {NO_NOTE.has(stage) ? null : (
        <div className="state-bar-note" onDragOver={(event) => event.preventDefault()} onDrop={uploads.onDrop}>
          <textarea
            rows={2}
            maxLength={MAX_NOTE}
            value={note}
            placeholder={translate(stage === 'review' ? 'bar.notePhReview' : 'bar.notePh')}
            aria-label={translate(stage === 'review' ? 'bar.notePhReview' : 'bar.notePh')}
            onChange={(event) => setNote(event.currentTarget.value)}
            onPaste={uploads.onPaste}
          />
          <UploadControls uploads={uploads} />
          <UploadChips uploads={uploads} />
          {busy || uploads.uploading ? <span className="small muted">{translate('common.loading')}</span> : null}
        </div>
      )}
      <div className="row state-bar-chips">
        {chips.map((chip) => (
          <button
            key={chip.text}
            type="button"
            className={['chip', chip.primary ? 'primary' : '', chip.ghost ? 'ghost' : ''].filter(Boolean).join(' ')}
            title={chip.title}
            disabled={busy || uploads.uploading}
            onClick={() => void chip.run()}
          >
            {`${chip.icon} ${chip.text}`}
          </button>
        ))}
      </div>
    </section>
  );
}
