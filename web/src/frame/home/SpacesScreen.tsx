import { translate } from '../i18n';
import { NameList, ScreenPage } from '../screens/ScreenPage';
import { useClientStore } from '../../core/store/client-store';

/** The workspaces the user belongs to. */
export function SpacesScreen() {
  const workspaces = useClientStore((s) => s.data?.workspaces);
  const items = (workspaces ?? []).map((w) => ({ key: w.id, name: w.name, href: `/w/${w.id}` }));
  return (
    <ScreenPage title={translate('nav.spaces')}>
      <NameList items={items} empty={translate('spaces.empty')} />
    </ScreenPage>
  );
}
