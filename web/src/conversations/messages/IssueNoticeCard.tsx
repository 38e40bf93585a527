// The cards that the service's notices about tasks and meetings turn into: a meeting today, a task
// done (with confetti when it happens before the user's eyes), a task missed (with a sad face and the
// ways to put it right), and the comment lines of both.
import { useEffect, useRef, useState } from 'react';
import { EventCard, openEventDetail } from '../../calls';
import { dueDatePresets } from '../../frame/text/messageText';
import type { Message } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, formatDueDate, translate, useLanguage } from '../../frame/i18n';
import { Modal, openContextMenu, openOverlay, showToast, type MenuItem } from '../../frame/overlays';
import { personById, readKey, writeKey } from '../../frame/kit';
import { CommentsLine } from '../../mail';
import { isIssueClosed, issueTimeState, TaskCard } from '../../tasks';

export type NoticePayload =
  | { k: 'event.today'; eventId: string; startsAt: string }
  | { k: 'issue.done'; issueId: string; byName: string }
  | { k: 'issue.overdue'; issueId: string; title: string; dueDate: string }
  | { k: 'issue.comments'; issueId: string; count: number; title: string; lastByName: string; lastExcerpt: string }
  | { k: 'event.comments'; eventId: string; count: number; title: string; lastByName: string; lastExcerpt: string };

export interface IssueNoticeCardProps {
  m: Message;
  p: NoticePayload;
  canPost: boolean;
  /** The message arrived after the view opened. */
  live: boolean;
  onIssue: (issueId: string) => void;
}

const EFFECT_HEIGHT_PX = 120;

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** A notice body's fields as the card reads them: every text present, numbers as numbers. */
export function noticeFields(fields: Record<string, unknown>): NoticePayload | null {
  const count = typeof fields.count === 'number' ? fields.count : Number(fields.count) || 0;
  const comments = { count, title: text(fields.title), lastByName: text(fields.lastByName), lastExcerpt: text(fields.lastExcerpt) };
  switch (fields.k) {
    case 'event.today':
      return text(fields.eventId) ? { k: fields.k, eventId: text(fields.eventId), startsAt: text(fields.startsAt) } : null;
    case 'issue.done':
      return text(fields.issueId) ? { k: fields.k, issueId: text(fields.issueId), byName: text(fields.byName) } : null;
    case 'issue.overdue':
      return text(fields.issueId) ? { k: fields.k, issueId: text(fields.issueId), title: text(fields.title), dueDate: text(fields.dueDate) } : null;
    case 'issue.comments':
      return text(fields.issueId) ? { k: fields.k, issueId: text(fields.issueId), ...comments } : null;
    case 'event.comments':
      return text(fields.eventId) ? { k: fields.k, eventId: text(fields.eventId), ...comments } : null;
    default:
      return null;
  }
}

/** Where a storage is refused the page alone remembers what it played. */
const playedKeys = { getItem: readKey, setItem: writeKey };

const startTime = (iso: string) => {
  const at = new Date(iso);
  return Number.isNaN(at.getTime()) ? '' : new Intl.DateTimeFormat(currentLocale(), { hour: '2-digit', minute: '2-digit' }).format(at);
};

export function IssueNoticeCard({ m, p, canPost, live, onIssue }: IssueNoticeCardProps) {
  useLanguage();
  const ref = useRef<HTMLDivElement>(null);
  const organizerId = useClientStore((s) => (p.k === 'event.today' ? s.events[p.eventId]?.organizerId : null));
  const taskCreatorId = useClientStore((s) => (p.k === 'issue.done' || p.k === 'issue.overdue' ? s.issues[p.issueId]?.createdBy : null));

  useEffect(() => {
    if (!live || (p.k !== 'issue.done' && p.k !== 'issue.overdue')) return;
    if (document.visibilityState !== 'visible') return;
    const box = ref.current?.getBoundingClientRect();
    const origin = box ? { x: box.left + box.width / 2, y: box.top + Math.min(box.height, EFFECT_HEIGHT_PX) / 2 } : undefined;
    // The celebrations are fetched by the first card that plays one.
    void import('./effects').then((effects) => {
      if (!effects.firstTimeOnly(playedKeys, m.id)) return;
      if (p.k === 'issue.done') effects.confettiBurst(origin);
      else effects.sadEffect(origin);
    });
    // Once per card: a message's payload does not change.
  }, []);

  let card;
  switch (p.k) {
    case 'event.today':
      card = <EventCard eventId={p.eventId} creatorId={organizerId ?? m.authorId} tone="today" banner={translate('today.banner', { time: startTime(p.startsAt) })} />;
      break;
    case 'issue.done':
      card = <TaskCard issueId={p.issueId} creatorId={taskCreatorId ?? m.authorId} canPost={canPost} onOpen={onIssue} tone="done" hideReply banner={translate('done.banner', { name: p.byName })} />;
      break;
    case 'issue.overdue':
      card = (
        <TaskCard
          issueId={p.issueId}
          creatorId={taskCreatorId ?? m.authorId}
          canPost={canPost}
          onOpen={onIssue}
          tone="overdue"
          hideReply
          banner={`😢 ${translate('overdue.banner', { title: p.title, date: formatDueDate(p.dueDate) })}`}
          footer={canPost && m.conversationId ? <OverdueActions issueId={p.issueId} conversationId={m.conversationId} /> : null}
        />
      );
      break;
    case 'issue.comments':
      card = <CommentsLine count={p.count} title={p.title} lastByName={p.lastByName} lastExcerpt={p.lastExcerpt} icon="☑" onOpen={() => onIssue(p.issueId)} />;
      break;
    case 'event.comments':
      card = <CommentsLine count={p.count} title={p.title} lastByName={p.lastByName} lastExcerpt={p.lastExcerpt} icon="📅" onOpen={() => openEventDetail(p.eventId)} />;
      break;
  }
  return (
    <div ref={ref} className="notice-card">
      {card}
    </div>
  );
}

function changeTask(issueId: string, patch: { dueDate: string } | { status: 'done' } | { ownerId: string }, done?: string) {
  clientStore.updateIssue(issueId, patch).then(
    () => {
      if (done) showToast(done);
    },
    (error: unknown) => showToast(errorText(error)),
  );
}

const menuBelow = (element: HTMLElement, items: MenuItem[]) => {
  const box = element.getBoundingClientRect();
  openContextMenu(box.left, box.bottom + 4, items);
};

export function OverdueActions({ issueId, conversationId }: { issueId: string; conversationId: string }) {
  useLanguage();
  const task = useClientStore((s) => s.issues[issueId]);
  const data = useClientStore((s) => s.data);
  if (!task || !data || isIssueClosed(task) || !issueTimeState(task).overdue) return null;

  const moveTo = (dueDate: string) => changeTask(issueId, { dueDate }, translate('overdue.moved', { date: formatDueDate(dueDate) }));
  const presets = dueDatePresets(new Date());
  const dateItems: MenuItem[] = [
    ...(['today', 'tomorrow', 'monday'] as const).map((which) => ({
      label: `${translate(`overdue.${which}`)} · ${formatDueDate(presets[which])}`,
      onSelect: () => moveTo(presets[which]),
    })),
    { divider: true },
    { label: translate('overdue.pick'), icon: '📅', onSelect: () => openOverlay((close) => <DueDatePicker onClose={close} onPick={moveTo} />) },
  ];

  const conversation = data.conversations.find((c) => c.id === conversationId);
  const people = (conversation?.memberIds ?? [])
    .filter((id) => id !== task.ownerId)
    .flatMap((id) => {
      if (id === data.me.id) return [{ id, name: data.me.name, mine: true }];
      const person = personById(data, id);
      return person && person.kind !== 'agent' ? [{ id, name: person.name, mine: false }] : [];
    });
  const ownerItems: MenuItem[] = people.map((p) => ({
    label: p.mine ? `${p.name} ${translate('common.you')}` : p.name,
    onSelect: () => changeTask(issueId, { ownerId: p.id }, translate('overdue.reassigned', { name: p.name })),
  }));

  return (
    <div className="row overdue-actions">
      <button type="button" className="btn small" onClick={(event) => menuBelow(event.currentTarget, dateItems)}>
        {'📅 '}
        {translate('overdue.newDate')}
      </button>
      <button type="button" className="btn small" onClick={() => changeTask(issueId, { status: 'done' })}>
        {'✓ '}
        {translate('overdue.markDone')}
      </button>
      <button type="button" className="btn small" disabled={ownerItems.length === 0} onClick={(event) => menuBelow(event.currentTarget, ownerItems)}>
        {'👤 '}
        {translate('overdue.reassign')}
      </button>
    </div>
  );
}

export function DueDatePicker({ onClose, onPick }: { onClose: () => void; onPick: (dueDate: string) => void }) {
  const [value, setValue] = useState(() => dueDatePresets(new Date()).tomorrow);
  return (
    <Modal title={translate('overdue.pickTitle')} onClose={onClose}>
      <form
        className="due-picker"
        onSubmit={(event) => {
          event.preventDefault();
          if (!value) return;
          onClose();
          onPick(value);
        }}
      >
        <input type="date" className="input" aria-label={translate('overdue.pickTitle')} value={value} onChange={(event) => setValue(event.target.value)} autoFocus />
        <div className="row">
          <button type="submit" className="btn primary" disabled={!value}>
            {translate('overdue.newDate')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
