// The dialogs of the counters bar (its tasks, threads and agenda), fetched when one is first opened:
// the bar itself shows only counts.
import type { ReactNode } from 'react';
import { EventRow, openEventEditor } from '../../calls';
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { currentLocale, translate } from '../../frame/i18n';
import { formatListTime, isSideChat } from '../../frame/kit';
import { Modal } from '../../frame/overlays';
import { ConversationIssuesList } from '../../tasks';
import { localDateKey } from '../../core/calendarKeys';
import type { AgendaItem } from './conversationAgenda';
import { threadTitle } from '../threads/threads';

export type BarDialogKind = 'issues' | 'threads' | 'agenda';

export interface BarDialogProps {
  kind: BarDialogKind;
  conv: Conversation;
  canOpenIssues: boolean;
  threads: readonly Conversation[];
  agenda: readonly AgendaItem[];
  onClose: () => void;
  onOpenIssue: (issueId: string) => void;
  onNewIssue: () => void;
  onOpenThread: (conversationId: string) => void;
}

export function BarDialog({ kind, conv, canOpenIssues, threads, agenda, onClose, onOpenIssue, onNewIssue, onOpenThread }: BarDialogProps) {
  // Each choice closes the dialog before it acts, so what it opens is not drawn under it.
  const closeThen = (act: () => void) => {
    onClose();
    act();
  };
  if (kind === 'issues') {
    return (
      <Modal title={translate('bar.issuesTitle')} onClose={onClose}>
        <ConversationIssuesList conversationId={conv.id} canCreate={canOpenIssues} onOpen={(issueId) => closeThen(() => onOpenIssue(issueId))} />
      </Modal>
    );
  }
  if (kind === 'threads') {
    return (
      <Modal title={translate('bar.threadsTitle')} onClose={onClose}>
        {threads.length === 0 ? <p className="muted">{translate('bar.noThreads')}</p> : null}
        <div className="hbar-rows">
          {threads.map((t) => (
            <ThreadRow key={t.id} thread={t} onOpen={() => closeThen(() => onOpenThread(t.id))} />
          ))}
        </div>
      </Modal>
    );
  }
  return (
    <Modal title={translate('bar.agendaTitle')} onClose={onClose}>
      <AgendaList items={agenda} onIssue={(issueId) => closeThen(() => onOpenIssue(issueId))} />
      <div className="hbar-actions">
        {canOpenIssues ? (
          <button type="button" className="btn small" onClick={() => closeThen(onNewIssue)}>
            {'＋ '}
            {translate('bar.newIssue')}
          </button>
        ) : null}
        {conv.canPost !== false ? (
          <button type="button" className="btn small" onClick={() => closeThen(() => openEventEditor({ conversationId: conv.id }))}>
            {'＋ '}
            {translate('bar.newEvent')}
          </button>
        ) : null}
      </div>
    </Modal>
  );
}

/** "1 reply", "n replies" (the first message is the thread's own), nothing before any. */
export function repliesText(lastMessageSeq: number | undefined): string {
  const n = (lastMessageSeq ?? 0) - 1;
  if (n <= 0) return '';
  return n === 1 ? translate('bar.replyOne') : translate('bar.repliesN', { n });
}

function ThreadRow({ thread, onOpen }: { thread: Conversation; onOpen: () => void }) {
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const side = isSideChat(thread);
  const line = [
    translate(side || thread.kind === 'internal' ? 'bar.private' : 'bar.public'),
    translate('bar.peopleN', { n: thread.memberIds?.length ?? 0 }),
    repliesText(thread.lastMessageSeq),
    formatListTime(thread.lastMessageAt),
  ]
    .filter(Boolean)
    .join(' · ');
  const unread = thread.unread ?? 0;
  return (
    <button type="button" className="hbar-row hbar-thread" data-conversation-id={thread.id} onClick={onOpen}>
      <span aria-hidden="true">{side ? '🔒' : '💬'}</span>
      <span className="hbar-row-main">
        <span className="ellipsis">{threadTitle(data, thread)}</span>
        <span className="muted small">{line}</span>
      </span>
      {unread > 0 ? <span className="hbar-pill">{unread}</span> : null}
      <span className="hbar-tag">{thread.returnedAt ? `✓ ${translate('bar.solved')}` : translate('bar.open')}</span>
    </button>
  );
}

const dueDayFormat = () => new Intl.DateTimeFormat(currentLocale(), { weekday: 'short', day: 'numeric', month: 'short' });
const reminderFormat = () => new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });

function AgendaList({ items, onIssue }: { items: readonly AgendaItem[]; onIssue: (issueId: string) => void }) {
  const events = useClientStore((s) => s.events);
  const issues = useClientStore((s) => s.issues);
  const reminders = useClientStore((s) => s.reminders);
  if (items.length === 0) return <p className="muted">{translate('bar.noAgenda')}</p>;
  const today = localDateKey();
  const rows: ReactNode[] = [];
  for (const item of items) {
    if (item.kind === 'event') {
      const ev = events[item.id];
      if (ev) rows.push(<EventRow key={item.key} ev={ev} showConv={false} />);
    } else if (item.kind === 'due') {
      const task = issues[item.id];
      if (!task?.dueDate) continue;
      rows.push(
        <button key={item.key} type="button" className="hbar-row hbar-due" data-issue-id={task.id} onClick={() => onIssue(task.id)}>
          <span aria-hidden="true">◆</span>
          <span className="hbar-row-main">
            <span className="ellipsis">{task.title}</span>
            <span className="muted small">{translate('bar.dueOn', { date: dueDayFormat().format(new Date(`${task.dueDate}T12:00:00`)) })}</span>
          </span>
          {task.dueDate < today ? <span className="hbar-tag is-overdue">{translate('bar.overdue')}</span> : null}
        </button>,
      );
    } else {
      const reminder = reminders.find((r) => r.id === item.id);
      if (!reminder) continue;
      rows.push(
        <div key={item.key} className="hbar-row hbar-reminder">
          <span aria-hidden="true">⏰</span>
          <span className="hbar-row-main">
            <span className="ellipsis">{reminder.note || translate('bar.reminder')}</span>
            <span className="muted small">{`${translate('bar.onlyYou')} · ${reminderFormat().format(new Date(reminder.remindAt))}`}</span>
          </span>
        </div>,
      );
    }
  }
  return <div className="hbar-rows">{rows}</div>;
}
