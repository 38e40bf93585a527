import { Suspense, type ReactNode } from 'react';
import { SignedScreenLazy } from '../files/SignedScreenLazy';
import type { Route } from '../frame/router';
import { lazyScreen, ScreenLoading } from '../frame/screens/lazyScreen';

// Each route's screens come in a chunk of their own, so the first load holds boot, sign-in and the layout.
const AgentsScreen = lazyScreen(() => import('../assistant/AgentsScreen'), 'AgentsScreen');
const AgendaScreen = lazyScreen(() => import('../calls/AgendaScreen'), 'AgendaScreen');
const CallsScreen = lazyScreen(() => import('../calls/CallsScreen'), 'CallsScreen');
const AlertsScreen = lazyScreen(() => import('../conversations/AlertsScreen'), 'AlertsScreen');
const CommunityScreen = lazyScreen(() => import('../conversations/community/CommunityScreen'), 'CommunityScreen');
const OrganizeScreen = lazyScreen(() => import('../conversations/organize/OrganizeScreen'), 'OrganizeScreen');
const SavedLinksScreen = lazyScreen(() => import('../conversations/links/SavedLinksScreen'), 'SavedLinksScreen');
const ScheduledScreen = lazyScreen(() => import('../conversations/schedule/ScheduledScreen'), 'ScheduledScreen');
const ShareScreen = lazyScreen(() => import('../conversations/share/ShareScreen'), 'ShareScreen');
const FilesScreen = lazyScreen(() => import('../files/FilesScreen'), 'FilesScreen');
const NotesScreen = lazyScreen(() => import('../files/NotesScreen'), 'NotesScreen');
const DirectsScreen = lazyScreen(() => import('./home/ListPages'), 'DirectsPage');
const GroupsScreen = lazyScreen(() => import('./home/ListPages'), 'GroupsPage');
const OversightScreen = lazyScreen(() => import('../groups/OversightScreen'), 'OversightScreen');
const ReadOnlyScreen = lazyScreen(() => import('../groups/ReadOnlyScreen'), 'ReadOnlyScreen');
const TraceScreen = lazyScreen(() => import('../groups/TraceScreen'), 'TraceScreen');
const MailScreen = lazyScreen(() => import('../mail/MailScreen'), 'MailScreen');
const WaChatScreen = lazyScreen(() => import('../mail/WaChatScreen'), 'WaChatScreen');
const WhatsAppScreen = lazyScreen(() => import('../mail/WhatsAppScreen'), 'WhatsAppScreen');
const IssuesScreen = lazyScreen(() => import('../tasks/IssuesScreen'), 'IssuesScreen');
const ConversationPage = lazyScreen(() => import('./grid/ConversationPage'), 'ConversationPage');
const GridScreen = lazyScreen(() => import('./grid/GridScreen'), 'GridScreen');
const InboxScreen = lazyScreen(() => import('./home/InboxScreen'), 'InboxScreen');
const SpacesScreen = lazyScreen(() => import('./home/SpacesScreen'), 'SpacesScreen');
const TodayScreen = lazyScreen(() => import('./home/TodayScreen'), 'TodayScreen');
const WorkspaceScreen = lazyScreen(() => import('./home/WorkspaceScreen'), 'WorkspaceScreen');
const PeopleScreen = lazyScreen(() => import('./people/PeopleScreen'), 'PeopleScreen');
const SettingsScreen = lazyScreen(() => import('./settings/SettingsScreen'), 'SettingsScreen');

/** The screen of a signed-in route, shown once its chunk is loaded. */
export function RouteScreen({ route }: { route: Route }): ReactNode {
  return <Suspense fallback={<ScreenLoading />}>{screenOf(route)}</Suspense>;
}

/** Screens given an id are built anew for each id. */
function screenOf(route: Route): ReactNode {
  const id = route.id ?? '';
  switch (route.name) {
    case 'inbox':
      return <InboxScreen />;
    case 'spaces':
      return <SpacesScreen />;
    case 'workspace':
      return <WorkspaceScreen key={id} id={id} />;
    case 'people':
      return <PeopleScreen />;
    case 'settings':
      return <SettingsScreen />;
    case 'conversation':
      return <ConversationPage id={id} search={location.search} />;
    case 'grid':
      return <GridScreen />;
    case 'notes':
      return <NotesScreen />;
    case 'files':
      return <FilesScreen />;
    case 'signed':
      return <SignedScreenLazy />;
    case 'organize':
      return <OrganizeScreen />;
    case 'alerts':
      return <AlertsScreen />;
    case 'community':
      return <CommunityScreen />;
    case 'share':
      return <ShareScreen />;
    case 'saved':
      return <SavedLinksScreen />;
    case 'scheduled':
      return <ScheduledScreen />;
    case 'groups':
      return <GroupsScreen />;
    case 'dms':
      return <DirectsScreen />;
    case 'oversight':
      return <OversightScreen key={id} orgId={id} />;
    case 'readonly':
      return <ReadOnlyScreen key={id} id={id} />;
    case 'trazo':
      return <TraceScreen />;
    case 'issues':
      return <IssuesScreen />;
    case 'agenda':
      return <AgendaScreen />;
    case 'calls':
      return <CallsScreen />;
    case 'mail':
      return <MailScreen />;
    case 'whatsapp':
      return <WhatsAppScreen />;
    case 'waChat':
      return <WaChatScreen key={`${route.accountId}/${route.jid}`} accountId={route.accountId ?? ''} jid={route.jid ?? ''} />;
    case 'agents':
      return <AgentsScreen />;
    default:
      return <TodayScreen />;
  }
}
