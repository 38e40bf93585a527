// The AI flow view: top-level tasks as cards in five columns from arrival to review. Cards move when the
// store hears of a change; dropping one on another column asks for the matching change. A column draws
// only the cards near the view, so a change redraws the card that moved and the few in sight.
import { memo, useMemo, useRef, useState, type DragEvent, type ReactNode } from 'react';
import type { Bootstrap, Issue, Person } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { issueIdDragType } from '../frame/grid/dragData';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, PersonAvatar, personById, sessionGuard } from '../frame/kit';
import { contextMenuProps, openOverlay } from '../frame/overlays';
import { useWindowedList, windowItems } from '../frame/windowing';
import { useKeptColumns } from './keptColumns';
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

/** The value held from an earlier render while the new one equals it, so that memoized parts skip. */
function useSteady<T>(value: T, same: (a: T, b: T) => boolean): T {
  const held = useRef(value);
  if (held.current !== value && !same(held.current, value)) held.current = value;
  return held.current;
}

const sameSet = (a: ReadonlySet<string>, b: ReadonlySet<string>) => a.size === b.size && [...a].every((k) => b.has(k));
const sameMap = (a: ReadonlyMap<string, string>, b: ReadonlyMap<string, string>) => a.size === b.size && [...a].every(([k, v]) => b.get(k) === v);

export function IssuesFlow({ data, issues, tasks, visible, group, onError }: IssuesFlowProps) {
  useLanguage();
  const [moving, setMoving] = useState<ReadonlyMap<string, FlowColumn>>(new Map());
  const resolve = personResolver(data);
  // The bootstrap data is renewed by every task change (its chat is recounted); the people stay.
  const people = data.people;
  const me = data.me.id;
  const inbox = useClientStore((s) => s.taskInbox);
  const unseen = useMemo(() => new Set(inbox.map((item) => item.issueId)), [inbox]);
  // Each card's chat title, looked up once per chat rather than once per card; kept while no title changes.
  const places = useSteady(
    useMemo(() => new Map(data.conversations.map((chat) => [chat.id, conversationTitle(data, chat)])), [data]),
    sameMap,
  );
  const needsClient = useSteady(
    useMemo(() => new Set(visible.filter((t) => issueClientName(t)).map((t) => issueGroupKey(t, issues))), [visible, issues]),
    sameSet,
  );
  const placed = useMemo(() => {
    const columns = new Map<FlowColumn, Issue[]>(flowColumns.map((c) => [c, []]));
    const asks = personResolver({ me: data.me, people });
    for (const task of tasks) {
      if (task.parentIssueId) continue;
      const column = flowColumnOf(task, agentAsks(task, asks));
      if (column) columns.get(column)?.push(task);
    }
    return columns;
    // The people and the signed-in user are what placing reads of the bootstrap data.
  }, [tasks, people, me]);
  const byColumn = useKeptColumns(placed);
  // What every card reads beside its task, renewed only when one of these changes.
  const context = useMemo<CardContext>(() => ({ unseen, places, group, needsClient, people, me, onError }), [unseen, places, group, needsClient, people, me, onError]);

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
              {cards.length > 0 ? (
                <FlowColumnCards column={column} cards={cards} context={context} />
              ) : (
                <p className="small muted flow-empty">{column === 'new' ? translate('flow.newTicketsWait') : translate('flow.nothingHere')}</p>
              )}
            </section>
          );
        })}
      </div>
    </div>
  );
}

/** A card's height until it is drawn: the columns' cards differ by their chips and state. */
const CARD_ESTIMATE: Record<FlowColumn, number> = { new: 150, work: 134, review: 134, human: 166, done: 134 };
const CARD_GAP = 6;

/** What a column's cards read beside their tasks. */
interface CardContext {
  /** The tasks of the user's task inbox. */
  unseen: ReadonlySet<string>;
  /** Each chat's title. */
  places: ReadonlyMap<string, string>;
  /** The screen's group filter: cards name their chat only under "all". */
  group: string;
  /** The groups where some task has a client. */
  needsClient: ReadonlySet<string>;
  people: Bootstrap['people'];
  me: string;
  onError: (text: string) => void;
}

function placeOf(task: Issue, { group, places }: CardContext): string {
  if (group !== 'all') return '';
  if (!task.conversationId) return translate('issue.personalShort');
  return places.get(task.conversationId) ?? '';
}

/** A column's cards, those near the view drawn; memoized, so a change elsewhere leaves the column as it is. */
const FlowColumnCards = memo(function FlowColumnCards({ column, cards, context }: { column: FlowColumn; cards: readonly Issue[]; context: CardContext }) {
  const keys = useMemo(() => cards.map((task) => task.id), [cards]);
  const { parts, drawn, ref, listProps } = useWindowedList({ keys, estimate: CARD_ESTIMATE[column], gap: CARD_GAP, keyAttribute: 'data-issue-id' });
  const card = (task: Issue) => (
    <FlowCard
      key={task.id}
      task={task}
      isNew={context.unseen.has(task.id)}
      column={column}
      place={placeOf(task, context)}
      // Flow cards are top-level tasks: their own chat is their group.
      needsCustomer={context.needsClient.has(issueGroupKey(task, {}))}
      first={personById(context, issueAssigneeIds(task)[0])}
      me={context.me}
      onError={context.onError}
    />
  );
  return (
    <div ref={ref} className="flow-cards" data-drawn={drawn} {...listProps}>
      {windowItems(parts, (index) => card(cards[index]), (key, height) => (
        <div key={key} className="window-space" aria-hidden="true" style={{ height }} />
      ))}
    </div>
  );
});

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
