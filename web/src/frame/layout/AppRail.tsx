import { useLayoutEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { useClientStore } from '../../core/store/clientStore';
import { DndBadge } from '../../conversations/dnd';
import { setGridDragData } from '../grid/dragData';
import { GridRailItem } from '../grid/GridRailItem';
import type { SectionPaneKind } from '../grid/paneKeys';
import { translate } from '../i18n';
import { openContextMenu } from '../overlays';
import { navigate, withBase, type Route } from '../router';
import { openProfileMenu } from '../person/profileMenu';
import { RailIcon } from './RailIcons';
import {
  hasEventSoon,
  hasLiveCall,
  hasTaskDue,
  isChatConversation,
  isGroupConversation,
  mentionTotal,
  overflowFit,
  railOverflowItems,
  unreadTotal,
} from './railCounts';
import { setSidebarTab, useSidebarTab, type SidebarTab } from './sidebarTab';
import { useMailUnread, useWhatsAppUnread } from './unreadCounters';
import './rail.css';

type Tone = 'brand' | 'wa' | 'mail' | 'missed' | 'call';

interface RailItemProps {
  icon: ReactNode;
  label: string;
  on?: boolean;
  count?: number;
  tone?: Tone;
  dot?: boolean;
  at?: number;
  drag?: SectionPaneKind;
  onClick: (event: MouseEvent<HTMLButtonElement>) => void;
  ariaLabel?: string;
  countText?: string;
}

export function RailItem({ icon, label, on = false, count = 0, tone = 'brand', dot = false, at = 0, drag, onClick, ariaLabel, countText }: RailItemProps) {
  const lit = count > 0 || at > 0;
  let badge: ReactNode = null;
  if (at > 0) badge = <span className="rail-count tone-brand">{at === 1 ? '@' : `@${at}`}</span>;
  else if (count > 0) badge = <span className={`rail-count tone-${tone}`}>{countText ?? (count > 99 ? '99+' : count)}</span>;
  else if (dot) badge = <span className={`rail-dot tone-${tone}`} />;
  return (
    <button
      type="button"
      className={`rail-item${lit ? ` lit tone-${tone}` : ''}${on ? ' on' : ''}`}
      aria-current={on ? 'page' : undefined}
      aria-label={ariaLabel ?? (count > 0 ? `${label}, ${count}` : label)}
      title={drag ? `${label} · ${translate('grid.railDrag')}` : label}
      draggable={drag ? true : undefined}
      onDragStart={drag ? (event) => setGridDragData(event, 'section', { section: drag }, label) : undefined}
      onClick={onClick}
    >
      <span className="rail-glyph">
        {icon}
        {badge}
      </span>
      <span className="rail-label">{label}</span>
    </button>
  );
}

function chooseTab(tab: SidebarTab): void {
  setSidebarTab(tab);
  if (tab === 'all') navigate('/');
}

/** Measures how many overflow items fit, again whenever the rail changes size or a flag changes. */
function useOverflowFit(mail: boolean, calls: boolean) {
  const railRef = useRef<HTMLElement>(null);
  const [fit, setFit] = useState(3);
  useLayoutEffect(() => {
    const rail = railRef.current;
    if (!rail) return;
    const measure = () => {
      const first = rail.querySelector<HTMLElement>('.rail-items .rail-item');
      setFit(overflowFit(rail.clientHeight, first ? first.getBoundingClientRect().height : null, mail, calls));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(rail);
    return () => observer.disconnect();
  }, [mail, calls]);
  return { railRef, fit };
}

export function AppRail({ route }: { route: Route }) {
  const data = useClientStore((s) => s.data);
  const taskInbox = useClientStore((s) => s.taskInbox);
  const issues = useClientStore((s) => s.issues);
  const events = useClientStore((s) => s.events);
  const calls = useClientStore((s) => s.calls);
  const tab = useSidebarTab();
  const mailOn = Boolean(data?.features?.mail);
  const callsOn = Boolean(data?.features?.calls);
  const waUnread = useWhatsAppUnread();
  const mailUnread = useMailUnread(mailOn);
  const { railRef, fit } = useOverflowFit(mailOn, callsOn);
  const conversations = data?.conversations ?? [];
  const missed = data?.missedCalls ?? 0;

  const shown = railOverflowItems.slice(0, fit);
  const rest = railOverflowItems.slice(fit);
  const moreOn = rest.some((item) => item.name === route.name);

  const openMore = (element: HTMLElement) => {
    const rect = element.getBoundingClientRect();
    openContextMenu(
      rect.right + 6,
      rect.top,
      rest.map((item) => ({
        label: translate(item.label),
        icon: item.icon,
        hint: item.name === route.name ? '✓' : undefined,
        onSelect: () => navigate(item.path),
      })),
    );
  };

  return (
    <nav ref={railRef} className="rail" aria-label={translate('nav.mainNav')}>
      <button type="button" className="rail-logo" aria-label="tolmur" title="tolmur" onClick={() => chooseTab('all')}>
        <img src={withBase('/icon.svg')} alt="" width={34} height={34} draggable={false} />
      </button>
      <div className="rail-items">
        <RailItem icon={<RailIcon name="today" />} label={translate('nav.today')} on={tab === 'all'} at={mentionTotal(conversations)} onClick={() => chooseTab('all')} />
        <GridRailItem route={route} />
        <RailItem
          icon={<RailIcon name="groups" />}
          label={translate('nav.groups')}
          on={tab === 'groups'}
          count={unreadTotal(conversations, isGroupConversation)}
          onClick={() => chooseTab(tab === 'groups' ? 'all' : 'groups')}
        />
        <RailItem
          icon={<RailIcon name="dms" />}
          label={translate('nav.dms')}
          on={tab === 'dms'}
          count={unreadTotal(conversations, isChatConversation)}
          onClick={() => chooseTab(tab === 'dms' ? 'all' : 'dms')}
        />
        <RailItem icon={<RailIcon name="whatsapp" />} label={translate('nav.whatsapp')} on={tab === 'whatsapp'} count={waUnread} tone="wa" drag="wachats" onClick={() => setSidebarTab('whatsapp')} />
        {mailOn ? (
          <RailItem icon={<RailIcon name="mail" />} label={translate('nav.mail')} on={tab === 'mail'} count={mailUnread} tone="mail" drag="inbox" onClick={() => setSidebarTab('mail')} />
        ) : null}
        <hr className="rail-sep" />
        <RailItem
          icon={<RailIcon name="agenda" />}
          label={translate('nav.agenda')}
          on={route.name === 'agenda'}
          dot={hasEventSoon(data, events)}
          drag="agenda"
          onClick={() => navigate('/agenda')}
        />
        <RailItem
          icon={<RailIcon name="tasks" />}
          label={translate('nav.issues')}
          on={route.name === 'issues'}
          count={taskInbox.length}
          dot={hasTaskDue(data, issues)}
          drag="tasks"
          onClick={() => navigate('/asuntos')}
        />
        <RailItem icon={<RailIcon name="trace" />} label={translate('nav.trazo')} on={route.name === 'trazo'} drag="trazo" onClick={() => navigate('/trazo')} />
        {callsOn ? (
          <RailItem
            icon={<RailIcon name="calls" />}
            label={missed > 0 ? translate('calls.missedN', { n: missed }) : translate('nav.calls')}
            on={route.name === 'calls'}
            count={missed}
            tone={missed > 0 ? 'missed' : 'call'}
            dot={hasLiveCall(calls)}
            drag="calls"
            onClick={() => navigate('/llamadas')}
          />
        ) : null}
        {shown.map((item) => (
          <RailItem
            key={item.name}
            icon={<span className="rail-emoji" aria-hidden="true">{item.icon}</span>}
            label={translate(item.label)}
            on={route.name === item.name}
            onClick={() => navigate(item.path)}
          />
        ))}
      </div>
      {rest.length > 0 ? (
        <RailItem icon={<RailIcon name="more" />} label={translate('nav.more')} on={moreOn} onClick={(event) => openMore(event.currentTarget)} />
      ) : null}
      <button
        type="button"
        className="rail-me"
        aria-haspopup="menu"
        title={translate('profile.menu')}
        aria-label={translate('profile.menu')}
        onClick={(event) => openProfileMenu(event.currentTarget)}
      >
        <DndBadge size={34} />
      </button>
    </nav>
  );
}
