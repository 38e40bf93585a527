// The groups and private-chat screens, lent the app's search results and new chat dialog.
import { DirectsScreen } from '../../groups/DirectsScreen';
import { GroupsScreen } from '../../groups/GroupsScreen';
import type { ListScreenPieces } from '../../groups/screenPieces';
import { openComposeDialog } from '../quick/QuickActions';
import { QuickSearchResults } from '../quick/QuickSearchResults';

const pieces: ListScreenPieces = {
  results: (query, order) => <QuickSearchResults query={query} order={order} />,
  openCompose: openComposeDialog,
};

export function GroupsPage() {
  return <GroupsScreen pieces={pieces} />;
}

export function DirectsPage() {
  return <DirectsScreen pieces={pieces} />;
}
