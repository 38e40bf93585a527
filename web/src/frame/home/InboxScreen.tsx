import { translate } from '../i18n';
import { conversationItems } from '../screens/names';
import { NameList, ScreenPage } from '../screens/ScreenPage';
import { useClientStore } from '../../core/store/client-store';

/** Every conversation of the user. */
export function InboxScreen() {
  const data = useClientStore((s) => s.data);
  return (
    <ScreenPage title={translate('nav.inbox')}>
      {data ? <NameList items={conversationItems(data.conversations, data)} empty={translate('inbox.empty')} /> : null}
    </ScreenPage>
  );
}
