import { translate } from '../i18n';
import { conversationItems } from '../screens/names';
import { NameList, ScreenPage } from '../screens/ScreenPage';
import { useClientStore } from '../../core/store/client-store';

/** Today's page: the conversations waiting to be read. */
export function TodayScreen() {
  const data = useClientStore((s) => s.data);
  const unread = data ? data.conversations.filter((c) => (c.unread ?? 0) > 0) : [];
  return (
    <ScreenPage title={translate('nav.today')}>
      {data ? <NameList items={conversationItems(unread, data)} empty={translate('today.upToDate')} /> : null}
    </ScreenPage>
  );
}
