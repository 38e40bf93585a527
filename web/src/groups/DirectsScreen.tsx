import { translate } from '../frame/i18n';
import { conversationItems } from '../frame/screens/names';
import { NameList, ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** The page of the user's private chats. */
export function DirectsScreen() {
  const data = useClientStore((s) => s.data);
  const chats = data ? data.conversations.filter((c) => c.kind === 'direct' || c.kind === 'multi') : [];
  return (
    <ScreenPage title={translate('nav.dms')}>
      {data ? <NameList items={conversationItems(chats, data)} empty={translate('inbox.empty')} /> : null}
    </ScreenPage>
  );
}
