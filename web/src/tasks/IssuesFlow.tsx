// The AI flow view: top-level tasks as cards in five columns from arrival to review. Cards move when the
// store hears of a change; dropping one on another column asks for the matching change.
import { memo, useMemo, useState, type DragEvent, type ReactNode } from 'react';
import type { Bootstrap, Issue, Person } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { issueIdDragType } from '../frame/grid/dragData';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, PersonAvatar, personById, sessionGuard } from '../frame/kit';
import { contextMenuProps, openOverlay } from '../frame/overlays';
import {
  agentAsks, flowCardText, flowColumnLabel, flowColumnOf, flowColumns, flowColumnSince, flowDropSteps, flowPriority, returnNote, type FlowColumn,
} from './flowRules';
import { giveIssueTo, issueMenuItems } from './issueActions';
import { openIssueDetail } from './openIssueDetail';
import { issueClientName, issueGroupKey } from './issueLists';
import { openTaskProps, startTaskDrag } from './IssueRow';
import { ageText, issueAssigneeIds, memberAgents, issueStage, personResolver } from './issueRules';
import { IssueStatePill } from './IssueStatePill';
import { NewCardDialog } from './NewCardDialog';
import { useStageChanged } from './useStageChanged';
import './issueViews.css';

type IssueMap = Readonly<Record<string, Issue>>;

export interface IssuesFlowProps {
  data: Bootstrap;
  issues: IssueMap;
  /** The filtered list of the screen. */
  tasks: readonly Issue[];
  /** Every task the user sees, for which groups keep a client on their tasks. */
  visible: readonly Issue[];
  /** The screen's group filter: "all" or a chat id. */
  group: string;
  onError: (text: string) => void;
  /** How many cards to draw now; the rest follow when the page has time. */
  limit?: number;
}

const openTask = (id: string) => openIssueDetail(id);

function openNewCard(group: string) {
  openOverlay((close) => (
    <NewCardDialog
      defaultConv={group === 'all' ? undefined : group}
      onClose={close}
      onCreated={(id) => {
        close();
        openTask(id);
      }}
    />
  ));
}

export function IssuesFlow({ data, issues, tasks, visible, group, onError, limit = Number.POSITIVE_INFINITY }: IssuesFlowProps) {
  useLanguage();
  const [moving, setMoving] = useState<ReadonlyMap<string, FlowColumn>>(new Map());
  const resolve = personResolver(data);
  // The bootstrap data is renewed by every task change (its chat is recounted); the people stay.
  const people = data.people;
  const inbox = useClientStore((s) => s.taskInbox);
  const unseen = useMemo(() => new Set(inbox.map((item) => item.issueId)), [inbox]);
  // Each card's chat title, looked up once per chat rather than once per card.
  const places = new Map(data.conversations.map((chat) => [chat.id, conversationTitle(data, chat)]));
  const needsClient = useMemo(() => new Set(visible.filter((t) => issueClientName(t)).map((t) => issueGroupKey(t, issues))), [visible, issues]);
  const byColumn = useMemo(() => {
    const placed = new Map<FlowColumn, Issue[]>(flowColumns.map((c) => [c, []]));
    const asks = personResolver(data);
    for (const task of tasks) {
      if (task.parentIssueId) continue;
      const column = flowColumnOf(task, agentAsks(task, asks));
      if (column) placed.get(column)?.push(task);
    }
    return placed;
    // The people and the signed-in user are what placing reads of the bootstrap data.
  }, [tasks, people, data.me.id]);

  const drop = async (event: DragEvent, to: FlowColumn) => {
    event.preventDefault();
    const id = event.dataTransfer.getData(issueIdDragType);
    const task = id ? issues[id] : undefined;
    if (!task || moving.has(id)) return;
    const steps = flowDropSteps(task, flowColumnOf(task, agentAsks(task, resolve)), to, returnNote());
    if (steps.length === 0) return;
    if (steps[0]?.kind === 'open') {
      openTask(id);
      return;
    }
    setMoving((held) => new Map(held).set(id, to));
    onError('');
    const sameSession = sessionGuard();
    try {
      for (const step of steps) {
        if (step.kind === 'review') await clientStore.reviewIssue(id, step.review, step.note);
        else if (step.kind === 'update') await clientStore.updateIssue(id, step.patch);
      }
    } catch (failure) {
      if (sameSession()) onError(errorText(failure));
    } finally {
      setMoving((held) => {
        const next = new Map(held);
        next.delete(id);
        return next;
      });
    }
  };
  const accepts = (event: DragEvent) => {
    if (!event.dataTransfer.types.includes(issueIdDragType)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'move';
  };
  const busy = new Set(moving.values());
  const place = (task: Issue): string => {
    if (group !== 'all') return '';
    if (!task.conversationId) return translate('issue.personalShort');
    return places.get(task.conversationId) ?? '';
  };

  return (
    <div className="issues-flow">
      <p className="flow-live small" title={translate('flow.cardsMoveThemselves')}>
        <span className="fc-pulse" aria-hidden="true" /> {translate('flow.live')}
      </p>
      <div className="flow-columns">
        {flowColumns.map((column) => {
          const cards = byColumn.get(column) ?? [];
          return (
            <section
              key={column}
              className={`flow-column flow-${column}${busy.has(column) ? ' is-busy' : ''}`}
              aria-busy={busy.has(column)}
              aria-label={flowColumnLabel(column)}
              onDragOver={accepts}
              onDragEnter={accepts}
              onDrop={(event) => void drop(event, column)}
            >
              <h4>{`${flowColumnLabel(column)} · ${cards.length}`}</h4>
              {column === 'new' ? (
                <button type="button" className="chip flow-new-card" onClick={() => openNewCard(group)}>
                  {`＋ ${translate('flow.newCard')}`}
                </button>
              ) : null}
              {cards.slice(0, limit / flowColumns.length).map((task) => (
                <FlowCard
                  key={task.id}
                  task={task}
                  isNew={unseen.has(task.id)}
                  column={column}
                  place={place(task)}
                  needsCustomer={needsClient.has(issueGroupKey(task, issues))}
                  first={personById(data, issueAssigneeIds(task)[0])}
                  me={data.me.id}
                  onError={onError}
                />
              ))}
              {cards.length === 0 ? (
                <p className="small muted flow-empty">
                  {column === 'new'
                    ? translate('flow.newTicketsWait')
                    : translate('flow.nothingHere')}
                </p>
              ) : null}
            </section>
          );
        })}
      </div>
    </div>
  );
}

interface FlowCardProps {
  task: Issue;
  /** In the user's task inbox. */
  isNew: boolean;
  column: FlowColumn;
  place: string;
  needsCustomer: boolean;
  /** The first assignee as the bootstrap knows them. */
  first: Person | null;
  me: string;
  onError: (text: string) => void;
}

/** Memoized, and given no bootstrap object: a task's change recounts its chat, which renews the bootstrap data. */
const FlowCard = memo(function FlowCard({ task, isNew, column, place, needsCustomer, first, me, onError }: FlowCardProps) {
  const stage = issueStage(task);
  const changed = useStageChanged(task.id, stage);
  const { title, client, category } = flowCardText(task);
  const priority = flowPriority(task.externalMeta);
  const assignees = issueAssigneeIds(task);
  const files = task.attachments?.length ?? 0;
  const classes = ['card', 'flow-card', isNew ? 'is-new' : '', task.review === 'changes' ? 'is-changes' : '', changed ? `just-changed to-${changed}` : ''];
  const priorityLabel = translate('flow.priority');
  let action: ReactNode = null;
  if (column === 'human' && stage === 'blocked') {
    action = (
      <div className="flow-chips" onClick={(event) => event.stopPropagation()}>
        <button type="button" className="chip primary" onClick={() => openTask(task.id)}>
          {`💬 ${translate('flow.answerAgent')}`}
        </button>
      </div>
    );
  } else if (column === 'new' || column === 'human') {
    action = <FlowAssignChips task={task} onError={onError} />;
  }
  return (
    <div
      role="button"
      tabIndex={0}
      draggable
      className={classes.filter(Boolean).join(' ')}
      data-issue-id={task.id}
      onDragStart={(event) => startTaskDrag(event, task)}
      {...openTaskProps(task.id, openTask)}
      {...contextMenuProps(() => issueMenuItems(task, clientStore.getState().data))}
    >
      <div className="flow-card-top small">
        {isNew ? <span className="issue-new-dot" title={translate('issue.new')} aria-label={translate('issue.new')} /> : null}
        {task.externalId ? <span className="muted">{`#${task.externalId}`}</span> : null}
        {priority ? (
          <span className={`flow-priority is-${priority.level}`} title={`${priorityLabel}: ${priority.value}`}>
            <span className="flow-priority-dot" aria-hidden="true" />
            {priority.value}
          </span>
        ) : null}
        <span className="grow" />
        <span className="muted flow-age" title={translate('flow.inStage')}>
          {ageText(flowColumnSince(task, column))}
        </span>
      </div>
      <p className="flow-card-title" title={task.title}>
        {title}
      </p>
      {client && client !== title ? <p className="small flow-card-client">{client}</p> : null}
      {!client && needsCustomer ? (
        <p className="small muted flow-card-noclient" title={translate('flow.openFillClient')}>
          {translate('flow.noClient')}
        </p>
      ) : null}
      {category || place ? (
        <p className="small flow-card-tags">
          {category ? <span className="tag flow-category">{category}</span> : null}
          {place ? <span className="tag muted">{`# ${place}`}</span> : null}
        </p>
      ) : null}
      {column === 'new' ? null : <IssueStatePill i={task} />}
      <div className="flow-card-foot small">
        {first ? (
          <span className="row">
            <PersonAvatar person={first} size={20} />
            {first.id === me ? translate('issue.me') : first.name}
            {assignees.length > 1 ? <span className="muted">{`+${assignees.length - 1}`}</span> : null}
          </span>
        ) : (
          <span className="muted">{translate('issue.noOwner')}</span>
        )}
        <span className="grow" />
        {task.commentCount ? <span title={translate('flow.comments')}>{`💬 ${task.commentCount}`}</span> : null}
        {files > 0 ? <span title={translate('flow.filesEvidence')}>{`📎 ${files}`}</span> : null}
      </div>
      {action}
    </div>
  );
});

function FlowAssignChips({ task, onError }: { task: Issue; onError: (text: string) => void }) {
  // The chat's members and the people, which a task's change leaves as they are.
  const members = useClientStore((s) => (task.conversationId ? s.data?.conversations.find((c) => c.id === task.conversationId)?.memberIds : undefined));
  const people = useClientStore((s) => s.data?.people);
  const [running, setRunning] = useState(false);
  const agents = useMemo(() => (task.review === 'human' || !people ? [] : memberAgents({ people }, members)), [task.review, people, members]);
  const give = async (agentId: string) => {
    setRunning(true);
    const sameSession = sessionGuard();
    try {
      await giveIssueTo(task, agentId);
    } catch (failure) {
      if (sameSession()) onError(errorText(failure));
    } finally {
      setRunning(false);
    }
  };
  return (
    <div className="flow-chips small" onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
      <span className="muted">{translate('flow.assignTo')}</span>
      {agents.map((agent) => (
        <button key={agent.id} type="button" className="chip" disabled={running} onClick={() => void give(agent.id)}>
          {`🤖 ${agent.name}`}
        </button>
      ))}
      <button type="button" className="chip ghost" onClick={() => openTask(task.id)}>
        {`👤 ${translate('flow.person')}`}
      </button>
    </div>
  );
}
