import { useClientStore } from '../../core/store/clientStore';
import { DndBadge } from '../../conversations/quiet/dnd';
import { translate } from '../../frame/i18n';
import { navigate, type Route } from '../../frame/router';
import { RailIcon } from './RailIcons';
import { isChatConversation, unmutedUnreadTotal } from './railCounts';

interface Tab {
  name: string;
  label: string;
  path: string;
  icon: string;
  badge: number;
  missed?: boolean;
}

/** The narrow window's navigation in place of rail and sidebar. */
export function BottomTabBar({ route }: { route: Route }) {
  const data = useClientStore((s) => s.data);
  const taskInbox = useClientStore((s) => s.taskInbox);
  const conversations = data?.conversations ?? [];
  const tabs: Tab[] = [
    { name: 'groups', label: 'nav.groups', path: '/grupos', icon: 'groups', badge: unmutedUnreadTotal(conversations, (c) => Boolean(c.workspaceId)) },
    { name: 'dms', label: 'nav.dms', path: '/dms', icon: 'dms', badge: unmutedUnreadTotal(conversations, isChatConversation) },
    { name: 'issues', label: 'nav.issues', path: '/asuntos', icon: 'tasks', badge: taskInbox.length },
    { name: 'agenda', label: 'nav.calendar', path: '/agenda', icon: 'agenda', badge: 0 },
  ];
  if (data?.features?.calls) tabs.push({ name: 'calls', label: 'nav.calls', path: '/llamadas', icon: 'calls', badge: data.missedCalls ?? 0, missed: true });
  tabs.push({ name: 'settings', label: 'nav.you', path: '/ajustes', icon: '', badge: 0 });
  return (
    <nav className={`tabs${tabs.length === 6 ? ' n6' : ''}`} aria-label={translate('nav.mainNav')}>
      {tabs.map((tab) => {
        const on = route.name === tab.name || (tab.name === 'groups' && route.name === 'today');
        const label = translate(tab.label);
        return (
          <button
            key={tab.name}
            type="button"
            className={on ? 'on' : undefined}
            aria-current={on ? 'page' : undefined}
            aria-label={label}
            title={label}
            onClick={() => navigate(tab.path)}
          >
            <span className="tab-icon">{tab.name === 'settings' ? <DndBadge size={24} /> : <RailIcon name={tab.icon} />}</span>
            {tab.badge > 0 ? <span className={`pill${tab.missed ? ' is-missed' : ''}`}>{tab.badge > 99 ? '99+' : tab.badge}</span> : null}
          </button>
        );
      })}
    </nav>
  );
}
