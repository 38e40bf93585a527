import type { ReactNode } from 'react';
import { AgentsScreen } from '../assistant/AgentsScreen';
import { AgendaScreen } from '../calls/AgendaScreen';
import { CallsScreen } from '../calls/CallsScreen';
import { AlertsScreen } from '../conversations/AlertsScreen';
import { CommunityScreen } from '../conversations/CommunityScreen';
import { OrganizeScreen } from '../conversations/OrganizeScreen';
import { SavedLinksScreen } from '../conversations/SavedLinksScreen';
import { ScheduledScreen } from '../conversations/ScheduledScreen';
import { ShareScreen } from '../conversations/ShareScreen';
import { FilesScreen } from '../files/FilesScreen';
import { NotesScreen } from '../files/NotesScreen';
import { SignedScreenLazy } from '../files/SignedScreenLazy';
import { DirectsScreen } from '../groups/DirectsScreen';
import { GroupsScreen } from '../groups/GroupsScreen';
import { OversightScreen } from '../groups/OversightScreen';
import { ReadOnlyScreen } from '../groups/ReadOnlyScreen';
import { TraceScreen } from '../groups/TraceScreen';
import { MailScreen } from '../mail/MailScreen';
import { WaChatScreen } from '../mail/WaChatScreen';
import { WhatsAppScreen } from '../mail/WhatsAppScreen';
import { IssuesScreen } from '../tasks/IssuesScreen';
import { ConversationPage } from './grid/ConversationPage';
import { GridScreen } from './grid/GridScreen';
import { InboxScreen } from './home/InboxScreen';
import { SpacesScreen } from './home/SpacesScreen';
import { TodayScreen } from './home/TodayScreen';
import { WorkspaceScreen } from './home/WorkspaceScreen';
import { PeopleScreen } from './people/PeopleScreen';
import type { Route } from '../frame/router';
import { SettingsScreen } from './settings/SettingsScreen';

/** The screen of a signed-in route; screens given an id are built anew for each id. */
export function RouteScreen({ route }: { route: Route }): ReactNode {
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
