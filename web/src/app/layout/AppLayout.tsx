import { Suspense, useEffect, useRef, useState, type DragEvent, type ReactNode } from 'react';
import { useClientStore } from '../../core/store/clientStore';
import { VoiceAssistantButton } from '../../assistant/VoiceAssistantButton';
import { useRingingCall } from '../../calls/callHooks';
import { useSleepTimezoneSync } from '../../conversations/quiet/dnd';
import { GridSide, useGridSideShown } from '../grid/GridSide';
import { conversationDragType } from '../../frame/grid/dragData';
import { translate } from '../../frame/i18n';
import { usePersonalPreferences } from '../../frame/preferences';
import { navigate, type Route } from '../../frame/router';
import { lazyScreen } from '../../frame/screens/lazyScreen';
import { useModuleWhen } from '../../frame/screens/useModuleWhen';
import { AppRail } from './AppRail';
import { BottomTabBar } from './BottomTabBar';
import { ChatSidebar } from './ChatSidebar';
import type { SidebarPaneFrame } from '../../frame/layout/paneFrame';
import { layoutKeyHandler } from './shortcuts';
import { isProviderTab, setSidebarTab, toggleProviderExpanded, useExpandedProvider, useSidebarTab, type ProviderTab } from './sidebarTab';
import { useWideWindow } from './wideScreen';
import './layout.css';
import './shell.css';

// The provider sidebars hold the mail reader and the WhatsApp chats: they load once one is chosen.
const MailListPane = lazyScreen(() => import('../../mail/MailPanes'), 'MailListPane');
const WaChatsPane = lazyScreen(() => import('../../mail/WaPanes'), 'WaChatsPane');
// So does the separator that widens them.
const loadResizer = () => import('./ProviderSidebarResizer');

const PROVIDERS: readonly ProviderTab[] = ['whatsapp', 'mail'];
const noop = () => undefined;

/** How long a connection may take before the strip says so: a page load or a short drop shows nothing. */
export const CONNECTION_GRACE_MS = 3000;

export function ConnectionBanner() {
  const connection = useClientStore((s) => s.connection);
  const away = connection !== 'online';
  const [late, setLate] = useState(false);
  const tried = useRef(false);
  useEffect(() => {
    if (!away) {
      setLate(false);
      return;
    }
    const timer = setTimeout(() => setLate(true), CONNECTION_GRACE_MS);
    return () => clearTimeout(timer);
  }, [away]);
  useEffect(() => {
    // A connection that was tried and failed is told at once.
    if (connection === 'connecting') tried.current = true;
    else if (connection === 'offline' && tried.current) setLate(true);
    else tried.current = false;
  }, [connection]);
  if (!away) return null;
  // Held hidden during the grace, so the page still marks that it is not connected yet.
  return (
    <div className="conn" role="status" hidden={!late}>
      {late ? translate(connection === 'connecting' ? 'conn.connecting' : 'conn.offline') : null}
    </div>
  );
}

function providerFrame(provider: ProviderTab, active: boolean, expanded: boolean): SidebarPaneFrame {
  return {
    active,
    count: 1,
    pinned: false,
    presentation: 'sidebar',
    expanded,
    onClose: () => setSidebarTab('all'),
    onOnly: () => toggleProviderExpanded(provider),
    onPin: noop,
    onTint: noop,
  };
}

/** Provider sidebars are made the first time their tab is chosen and then stay, hidden, so they keep their state. */
function useChosenProviders(tab: string): ProviderTab[] {
  const [chosen, setChosen] = useState<ProviderTab[]>(() => PROVIDERS.filter((p) => p === tab));
  useEffect(() => {
    if (isProviderTab(tab as ProviderTab) && !chosen.includes(tab as ProviderTab)) {
      setChosen((list) => PROVIDERS.filter((p) => list.includes(p) || p === tab));
    }
  }, [tab, chosen]);
  return chosen;
}

/** The signed-in frame: rail, sidebar column, main area and, on narrow windows, the tab bar. */
export function AppLayout({ route, children }: { route: Route; children: ReactNode }) {
  const tab = useSidebarTab();
  const expanded = useExpandedProvider();
  const wide = useWideWindow();
  const shellRef = useRef<HTMLDivElement>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const chosen = useChosenProviders(tab);
  const provider = isProviderTab(tab) ? tab : null;
  const onConversation = route.name === 'conversation';
  const gridSide = useGridSideShown(route.name);
  const ringing = useRingingCall() !== null;
  // Over a chat, the grid or a provider's side bar the bubble keeps clear of the composer.
  const bubbleInConv = onConversation || route.name === 'grid' || route.name === 'waChat' || provider !== null || gridSide;
  useSleepTimezoneSync();
  // Loads the account's preferences for every signed-in page, so its appearance follows the account.
  usePersonalPreferences();

  const keyState = useRef({ onConversation, sidebarSearch: null as HTMLInputElement | null });
  keyState.current = { onConversation, sidebarSearch: searchRef.current };
  useEffect(() => {
    const onKey = layoutKeyHandler(() => ({ ...keyState.current, sidebarSearch: searchRef.current }));
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const resizable = provider !== null && expanded !== provider && wide;
  const resizer = useModuleWhen(loadResizer, resizable);
  const className = [
    'shell',
    onConversation && 'in-conv',
    provider && 'has-provider',
    resizable && 'provider-resizable',
  ]
    .filter(Boolean)
    .join(' ');

  const dropProps = onConversation
    ? {}
    : {
        onDragOver: (event: DragEvent) => {
          if (event.dataTransfer.types.includes(conversationDragType)) event.preventDefault();
        },
        onDrop: (event: DragEvent) => {
          const id = event.dataTransfer.getData(conversationDragType);
          if (!id) return;
          event.preventDefault();
          navigate(`/c/${id}`);
        },
      };

  return (
    <div ref={shellRef} className={className}>
      <AppRail route={route} />
      <div className="side">
        <div className="chat-sidebar-host" hidden={provider !== null}>
          <ChatSidebar route={route} searchRef={searchRef} />
        </div>
        {chosen.map((p) => (
          <aside
            key={p}
            id={`provider-sidebar-${p}`}
            className={`provider-sidebar${expanded === p ? ' is-expanded' : ''}`}
            hidden={tab !== p}
            aria-label={p === 'mail' ? translate('nav.mail') : 'WhatsApp'}
          >
            <Suspense fallback={null}>
              {p === 'whatsapp' ? (
                <WaChatsPane frame={providerFrame(p, tab === p, expanded === p)} />
              ) : (
                <MailListPane frame={providerFrame(p, tab === p, expanded === p)} />
              )}
            </Suspense>
          </aside>
        ))}
        {provider && resizable && resizer ? <resizer.ProviderSidebarResizer key={provider} shellRef={shellRef} provider={provider} /> : null}
      </div>
      <main className={gridSide ? 'main has-grid-side' : 'main'} {...dropProps}>
        <ConnectionBanner />
        {children}
        {gridSide ? <GridSide /> : null}
      </main>
      <BottomTabBar route={route} />
      {/* The incoming-call dialog keeps its corner free. */}
      <VoiceAssistantButton hidden={ringing} inConv={bubbleInConv} />
    </div>
  );
}
