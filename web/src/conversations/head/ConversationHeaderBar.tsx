// The counters bar of a conversation: pins, open tasks, open threads, the agenda and links, each a
// button that opens what it counts, with a mark when something there wants attention.
import { useContext, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type ReactNode } from 'react';
import { EventRow, openEventEditor } from '../../calls';
import type { Conversation, Issue } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { currentLocale, translate, useLanguage } from '../../frame/i18n';
import { formatListTime, isSideChat } from '../../frame/kit';
import { Modal } from '../../frame/overlays';
import { setConversationPreference, usePersonalPreferences } from '../../frame/preferences/personalPreferences';
import { ConversationIssuesList, isIssueClosed } from '../../tasks';
import { localDateKey } from '../../core/calendarKeys';
import { useConversationAgenda, type AgendaItem } from './conversationAgenda';
import { HeaderAnchorContext, HeaderPopoverContext } from './OverflowPopover';
import { threadsOf, threadTitle } from '../threads/threads';
import './headerBar.css';

export interface ConversationHeaderBarProps {
  conv: Conversation;
  pinnedCount: number;
  canOpenIssues: boolean;
  onPins: () => void;
  onLinks: () => void;
  onOpenIssue: (issueId: string) => void;
  onNewIssue: () => void;
  onOpenThread: (conversationId: string) => void;
}

type BarDialog = 'issues' | 'threads' | 'agenda' | null;

const NARROW_PX = 520;
const CROWDED_PX = 1100;

/** Labels give way to the numbers alone where the bar has little room. */
export function barLabelsHidden(windowWidth: number, place: { sharesRow: boolean; manyPanes: boolean }): boolean {
  return windowWidth <= NARROW_PX || (place.sharesRow && windowWidth <= CROWDED_PX) || place.manyPanes;
}

const subscribeResize = (listener: () => void) => {
  window.addEventListener('resize', listener);
  return () => window.removeEventListener('resize', listener);
};
const windowWidth = () => window.innerWidth;

const byDue = (a: Issue, b: Issue) => (a.dueDate ?? '9999').localeCompare(b.dueDate ?? '9999');

function Counter({ icon, label, n, alert, className, onClick }: { icon: string; label: string; n: number; alert: boolean; className: string; onClick: () => void }) {
  return (
    <button type="button" className={`hbar-btn ${className}${n === 0 ? ' is-zero' : ''}`} aria-label={`${label}: ${n}`} title={label} onClick={onClick}>
      <span aria-hidden="true">{icon}</span>
      <b>{n}</b>
      <span className="hbar-label">{label}</span>
      {alert ? <span className="hbar-alert" data-alert="" aria-hidden="true" /> : null}
    </button>
  );
}

export function ConversationHeaderBar({ conv, pinnedCount, canOpenIssues, onPins, onLinks, onOpenIssue, onNewIssue, onOpenThread }: ConversationHeaderBarProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const issues = useClientStore((s) => s.issues);
  const preferences = usePersonalPreferences();
  const hidden = preferences.conversations[conv.id]?.hideBar === true;
  const [dialog, setDialog] = useState<BarDialog>(null);
  const hostOpen = useContext(HeaderPopoverContext);
  const anchor = useContext(HeaderAnchorContext);
  const rootRef = useRef<HTMLDivElement>(null);
  const width = useSyncExternalStore(subscribeResize, windowWidth, windowWidth);
  const [place, setPlace] = useState({ sharesRow: false, manyPanes: false });

  // Where the head stands (beside a side panel, inside a crowded grid) is read from the page after each render.
  useLayoutEffect(() => {
    const at = anchor ?? rootRef.current;
    if (!at) return;
    const next = { sharesRow: at.closest('.conv.has-side, .conv.is-embedded') !== null, manyPanes: at.closest('.split.n3, .split.n4') !== null };
    setPlace((was) => (was.sharesRow === next.sharesRow && was.manyPanes === next.manyPanes ? was : next));
  });

  // A dialog opened from the popover goes with it.
  const wasOpen = useRef(hostOpen);
  useEffect(() => {
    if (wasOpen.current && !hostOpen) setDialog(null);
    wasOpen.current = hostOpen;
  }, [hostOpen]);

  const openTasks = useMemo(() => Object.values(issues).filter((i) => i.conversationId === conv.id && !isIssueClosed(i)).sort(byDue), [issues, conv.id]);
  const threads = useMemo(() => (data ? threadsOf(data, conv.id) : []), [data, conv.id]);
  const agenda = useConversationAgenda(conv, openTasks);
  const today = localDateKey();

  if (hidden) {
    return (
      <button type="button" className="icon-btn hbar-show" aria-label={translate('hbar.showMessageToolbar')} title={translate('hbar.showMessageToolbar')} onClick={() => void setConversationPreference(conv.id, { hideBar: false }).catch(() => {})}>
        ⌄
      </button>
    );
  }

  const compact = barLabelsHidden(width, place);
  const openThreads = threads.filter((t) => !t.returnedAt).length;
  const agendaToday = agenda.some((item) => item.kind === 'event' && localDateKey(new Date(item.at)) === today);
  const hideLabel = translate('hbar.hideMessageToolbar');

  return (
    <div ref={rootRef} className={`hbar${compact ? ' is-compact' : ''}`} role="toolbar" aria-label={translate('bar.label')}>
      <Counter className="hbar-pins" icon="📌" label={translate('bar.pins')} n={pinnedCount} alert={false} onClick={onPins} />
      <Counter className="hbar-issues" icon="◆" label={translate('bar.issues')} n={openTasks.length} alert={openTasks.some((t) => !!t.dueDate && t.dueDate < today)} onClick={() => setDialog('issues')} />
      <Counter className="hbar-threads" icon="💬" label={translate('bar.threads')} n={openThreads} alert={threads.some((t) => (t.unread ?? 0) > 0)} onClick={() => setDialog('threads')} />
      <Counter className="hbar-agenda" icon="📅" label={translate('bar.agenda')} n={agenda.length} alert={agendaToday} onClick={() => setDialog('agenda')} />
      <Counter className="hbar-links" icon="🔗" label={translate('bar.links')} n={conv.linkCount ?? 0} alert={false} onClick={onLinks} />
      <button type="button" className="icon-btn hbar-hide" aria-label={hideLabel} title={hideLabel} onClick={() => void setConversationPreference(conv.id, { hideBar: true }).catch(() => {})}>
        ⌃
      </button>
      {dialog === 'issues' ? (
        <Modal title={translate('bar.issuesTitle')} onClose={() => setDialog(null)}>
          <ConversationIssuesList
            conversationId={conv.id}
            canCreate={canOpenIssues}
            onOpen={(issueId) => {
              setDialog(null);
              onOpenIssue(issueId);
            }}
          />
        </Modal>
      ) : null}
      {dialog === 'threads' ? (
        <Modal title={translate('bar.threadsTitle')} onClose={() => setDialog(null)}>
          {threads.length === 0 ? <p className="muted">{translate('bar.noThreads')}</p> : null}
          <div className="hbar-rows">
            {threads.map((t) => (
              <ThreadRow
                key={t.id}
                thread={t}
                onOpen={() => {
                  setDialog(null);
                  onOpenThread(t.id);
                }}
              />
            ))}
          </div>
        </Modal>
      ) : null}
      {dialog === 'agenda' ? (
        <Modal title={translate('bar.agendaTitle')} onClose={() => setDialog(null)}>
          <AgendaList
            items={agenda}
            onIssue={(issueId) => {
              setDialog(null);
              onOpenIssue(issueId);
            }}
          />
          <div className="hbar-actions">
            {canOpenIssues ? (
              <button
                type="button"
                className="btn small"
                onClick={() => {
                  setDialog(null);
                  onNewIssue();
                }}
              >
                {'＋ '}
                {translate('bar.newIssue')}
              </button>
            ) : null}
            {conv.canPost !== false ? (
              <button
                type="button"
                className="btn small"
                onClick={() => {
                  setDialog(null);
                  openEventEditor({ conversationId: conv.id });
                }}
              >
                {'＋ '}
                {translate('bar.newEvent')}
              </button>
            ) : null}
          </div>
        </Modal>
      ) : null}
    </div>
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
