import { translate } from '../frame/i18n';
import { conversationItems } from '../frame/screens/names';
import { NameList, ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** The page of the user's groups. */
export function GroupsScreen() {
  const data = useClientStore((s) => s.data);
  const groups = data ? data.conversations.filter((c) => c.kind === 'group' || c.kind === 'internal') : [];
  return (
    <ScreenPage title={translate('nav.groups')}>
      {data ? <NameList items={conversationItems(groups, data)} empty={translate('common.none')} /> : null}
    </ScreenPage>
  );
}
