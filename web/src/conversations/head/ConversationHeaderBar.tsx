// The counters bar of a conversation: pins, open tasks, open threads, the agenda and links, each a
// button that opens what it counts, with a mark when something there wants attention.
import { useContext, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import type { Conversation, Issue } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { setConversationPreference, usePersonalPreferences } from '../../frame/preferences/personalPreferences';
import { isIssueClosed } from '../../tasks';
import { localDateKey } from '../../core/calendarKeys';
import { useConversationAgenda } from './conversationAgenda';
import { HeaderAnchorContext, HeaderPopoverContext } from './OverflowPopover';
import { threadsOf } from '../threads/threads';
import type { BarDialogKind } from './BarDialogs';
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

type BarDialogs = typeof import('./BarDialogs');

const loadBarDialogs = () => import('./BarDialogs');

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
  const [dialog, setDialog] = useState<BarDialogKind | null>(null);
  const [dialogs, setDialogs] = useState<BarDialogs | null>(null);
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

  // The dialogs arrive with the first one opened; until then the asked one waits in `dialog`, so closing
  // the popover meanwhile still leaves nothing open.
  useEffect(() => {
    if (!dialog || dialogs) return;
    let live = true;
    loadBarDialogs().then(
      (loaded) => {
        if (live) setDialogs(loaded);
      },
      (err: unknown) => {
        if (!live) return;
        showToast(errorText(err));
        setDialog(null);
      },
    );
    return () => {
      live = false;
    };
  }, [dialog, dialogs]);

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
      {dialog && dialogs ? (
        <dialogs.BarDialog
          kind={dialog}
          conv={conv}
          canOpenIssues={canOpenIssues}
          threads={threads}
          agenda={agenda}
          onClose={() => setDialog(null)}
          onOpenIssue={onOpenIssue}
          onNewIssue={onNewIssue}
          onOpenThread={onOpenThread}
        />
      ) : null}
    </div>
  );
}
