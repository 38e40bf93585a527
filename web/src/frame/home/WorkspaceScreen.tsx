import { translate } from '../i18n';
import { conversationItems } from '../screens/names';
import { NameList, ScreenPage } from '../screens/ScreenPage';
import { useClientStore } from '../../core/store/client-store';

/** One workspace and its conversations. */
export function WorkspaceScreen({ id }: { id: string }) {
  const data = useClientStore((s) => s.data);
  const workspace = data?.workspaces?.find((w) => w.id === id);
  if (!data || !workspace) return <ScreenPage title={translate('ws.notFound')} />;
  const conversations = data.conversations.filter((c) => c.workspaceId === id);
  return (
    <ScreenPage title={workspace.name}>
      <NameList items={conversationItems(conversations, data)} empty={translate('inbox.empty')} />
    </ScreenPage>
  );
}
