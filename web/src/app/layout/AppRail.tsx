import { useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { useClientStore } from '../../core/store/clientStore';
import { DndBadge } from '../../conversations/quiet/dnd';
import { usePendingSavedCount } from '../../conversations/links/savedLinks';
import { GridRailItem } from './GridRailItem';
import { errorText, translate } from '../../frame/i18n';
import { openContextMenu, showToast } from '../../frame/overlays';
import { navigate, withBase, type Route } from '../../frame/router';
import { RailIcon } from './RailIcons';
import { RailItem } from './RailItem';
import {
  hasEventSoon,
  hasLiveCall,
  hasTaskDue,
  isChatConversation,
  isGroupConversation,
  mentionTotal,
  railLayout,
  railOverflowItems,
  type OverflowItem,
  type RailLayout,
  unreadTotal,
} from './railCounts';
import { setSidebarTab, useSidebarTab, type SidebarTab } from './sidebarTab';
import { useMailUnread, useWhatsAppUnread } from './unreadCounters';
import './rail.css';

function chooseTab(tab: SidebarTab): void {
  setSidebarTab(tab);
  if (tab === 'all') navigate('/');
}

/** Below this item height the labels give way to the glyphs alone (their text stays in the titles). */
const LABELLED_ITEM = 44;

/** Lays the rail out again whenever it changes size or a flag adds or removes a fixed item. */
function useRailLayout(mail: boolean, calls: boolean) {
  const railRef = useRef<HTMLElement>(null);
  const [layout, setLayout] = useState<RailLayout>({ item: 56, fit: 3 });
  useLayoutEffect(() => {
    const rail = railRef.current;
    if (!rail) return;
    const measure = () => {
      const items = rail.querySelector<HTMLElement>('.rail-items');
      const more = rail.querySelector<HTMLElement>(':scope > .rail-item');
      const chrome = rail.clientHeight - (items?.offsetHeight ?? 0) - (more?.offsetHeight ?? 0);
      const next = railLayout(rail.clientHeight, chrome, 8 + (mail ? 1 : 0) + (calls ? 1 : 0));
      setLayout((held) => (held.item === next.item && held.fit === next.fit ? held : next));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(rail);
    return () => observer.disconnect();
  }, [mail, calls]);
  return { railRef, layout };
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
  const { railRef, layout } = useRailLayout(mailOn, callsOn);
  const conversations = data?.conversations ?? [];
  const missed = data?.missedCalls ?? 0;
  const savedPending = usePendingSavedCount();
  const countOf = (item: OverflowItem) => (item.name === 'saved' ? savedPending : 0);

  const shown = railOverflowItems.slice(0, layout.fit);
  const rest = railOverflowItems.slice(layout.fit);
  const moreOn = rest.some((item) => item.name === route.name);

  const openMore = (element: HTMLElement) => {
    const rect = element.getBoundingClientRect();
    openContextMenu(
      rect.right + 6,
      rect.top,
      rest.map((item) => ({
        label: translate(item.label),
        icon: item.icon,
        hint: item.name === route.name ? '✓' : countOf(item) > 0 ? String(countOf(item)) : undefined,
        onSelect: () => navigate(item.path),
      })),
    );
  };

  return (
    <nav
      ref={railRef}
      className={layout.item < LABELLED_ITEM ? 'rail is-tight' : 'rail'}
      style={{ '--rail-item': `${layout.item}px` } as CSSProperties}
      aria-label={translate('nav.mainNav')}
    >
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
            count={countOf(item)}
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
        onClick={(event) => {
          // The menu's module loads on the first press; the button is read before the event is gone.
          const button = event.currentTarget;
          void import('../person/profileMenu').then((menu) => menu.openProfileMenu(button), (err: unknown) => showToast(errorText(err)));
        }}
      >
        <DndBadge size={34} />
      </button>
    </nav>
  );
}
