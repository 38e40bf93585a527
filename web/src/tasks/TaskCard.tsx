// A task as a card in a chat: who asked for it, its state, its last comments and a one-line reply. The
// chat's task messages and its done and overdue notices show it.
import { useEffect, useSyncExternalStore, type ReactNode } from 'react';
import type { Bootstrap, Issue, IssueEvent } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { firstName, PersonAvatar, personById } from '../frame/kit';
import { contextMenuProps } from '../frame/overlays';
import { CardDetails } from './cardDetails';
import { issueMenuItems } from './issueActions';
import { IssueCheckbox } from './IssueCheckbox';
import { CommentFiles } from './IssueFiles';
import { dueLabel, isIssueClosed, issueTimeState } from './issueRules';
import { IssueStatePill } from './IssueStatePill';
import { TaskReply } from './TaskReply';
import './taskCards.css';
import { TaskTopicTag } from './TaskTopicTag';

const cardDetails = new CardDetails({
  load: (issueId) => clientStore.issueDetail(issueId),
  identity: () => clientStore.getSessionIdentity(),
});

/** The comments of the task's cards; nothing is asked for a held task without comments. */
function useCardComments(issueId: string, count: number | undefined) {
  const wanted = count !== 0;
  const shown = useSyncExternalStore(cardDetails.subscribe, () => cardDetails.peek(issueId, count));
  useEffect(() => {
    if (wanted) cardDetails.ensure(issueId, count);
  }, [issueId, count, wanted, shown]);
  return shown;
}

function personName(data: Bootstrap, id: string | null | undefined): string | null {
  if (id && id === data.me.id) return data.me.name;
  return personById(data, id)?.name ?? null;
}

export interface TaskCardProps {
  issueId: string;
  /** The author of the message that carries the task. */
  creatorId: string | null | undefined;
  canPost: boolean;
  onOpen: (issueId: string) => void;
  banner?: ReactNode;
  tone?: 'done' | 'overdue';
  footer?: ReactNode;
  hideReply?: boolean;
}

export function TaskCard({ issueId, creatorId, canPost, onOpen, banner, tone, footer, hideReply = false }: TaskCardProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const task = useClientStore((s) => s.issues[issueId]);
  const count = task ? (task.commentCount ?? 0) : undefined;
  const shown = useCardComments(issueId, count);
  if (!task || !data) {
    if (shown.status === 'failed') return null;
    return (
      <div className="card task-card is-pending" aria-busy="true">
        …
      </div>
    );
  }
  const time = issueTimeState(task);
  const closed = isIssueClosed(task);
  const comments = count === 0 ? [] : shown.comments;
  const classes = ['card', 'task-card', closed ? 'is-done' : '', time.overdue ? 'is-overdue' : '', tone ? `tone-${tone}` : '', shown.status === 'failed' ? 'is-failed' : ''];
  const owner = task.ownerId ? (task.ownerId === data.me.id ? data.me : personById(data, task.ownerId)) : null;
  const due = time.overdue ? translate('issue.overdue') : time.dueToday ? translate('issue.today') : dueLabel(task);
  return (
    <div className={classes.filter(Boolean).join(' ')} data-issue-id={task.id} {...contextMenuProps(() => issueMenuItems(task, data))}>
      {banner ? <div className={tone ? `task-card-banner is-${tone}` : 'task-card-banner'}>{banner}</div> : null}
      <div className="small muted task-card-top">
        {`☑ ${translate('task.card', { name: firstName(personName(data, creatorId) ?? translate('common.participant')) })}`}
        <TaskTopicTag issueId={task.id} conversationId={task.conversationId} topicId={task.topicId} canEdit={canPost} />
      </div>
      <div className="row task-card-head">
        <IssueCheckbox i={task} size={22} />
        <button type="button" className="link-btn task-card-title" onClick={() => onOpen(task.id)}>
          {task.title}
        </button>
      </div>
      <div className="row wrap small task-card-meta">
        <span className="task-card-owner">
          {owner ? <PersonAvatar person={owner} size={20} /> : null}
          {owner?.name ?? translate('issue.noOwner')}
        </span>
        <span className={time.overdue ? 'task-card-due is-overdue' : 'task-card-due'}>{`📅 ${due}`}</span>
        <IssueStatePill i={task} />
        {count ? <span className="muted">{`💬 ${count}`}</span> : null}
      </div>
      {comments.length > 0 ? (
        <div className="task-card-comments">
          {comments.map((event) => (
            <CardComment key={event.id} event={event} data={data} task={task} />
          ))}
        </div>
      ) : null}
      {count !== undefined && count > comments.length && shown.status === 'ready' ? (
        <button type="button" className="link-btn small task-card-all" onClick={() => onOpen(task.id)}>
          {translate('task.cardAll', { n: count })}
        </button>
      ) : null}
      {footer}
      {canPost && !closed && !hideReply ? <TaskReply task={task} compact /> : null}
    </div>
  );
}

function CardComment({ event, data, task }: { event: IssueEvent; data: Bootstrap; task: Issue }) {
  const payload = event.payload ?? {};
  const ids = Array.isArray(payload.attachmentIds) ? payload.attachmentIds.map(String) : [];
  const author = event.actorId === data.me.id ? translate('common.youShort') : firstName(personName(data, event.actorId) ?? translate('common.participant'));
  return (
    <div className="small task-card-comment">
      <b>{author}</b> {typeof payload.body === 'string' ? payload.body : ''}
      <CommentFiles task={task} ids={ids} />
    </div>
  );
}
