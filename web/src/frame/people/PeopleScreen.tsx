import { translate } from '../i18n';
import { NameList, ScreenPage } from '../screens/ScreenPage';
import { useClientStore } from '../../core/store/client-store';

/** The people the user works with. */
export function PeopleScreen() {
  const people = useClientStore((s) => s.data?.people);
  const items = (people ?? []).map((p) => ({ key: p.id, name: p.name }));
  return (
    <ScreenPage title={translate('nav.people')}>
      <NameList items={items} empty={translate('people.empty')} />
    </ScreenPage>
  );
}
