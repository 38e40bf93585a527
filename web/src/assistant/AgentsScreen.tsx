import { translate } from '../frame/i18n';
import { NameList, ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** The organization's agents (bots). */
export function AgentsScreen() {
  const people = useClientStore((s) => s.data?.people);
  const items = (people ?? []).filter((p) => p.kind === 'agent').map((p) => ({ key: p.id, name: p.name }));
  return (
    <ScreenPage title={translate('nav.agents')}>
      <NameList items={items} empty={translate('common.none')} />
    </ScreenPage>
  );
}
