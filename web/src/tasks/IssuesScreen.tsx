import { translate } from '../frame/i18n';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { NameList, ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** The tasks the client knows of. */
export function IssuesScreen() {
  const issues = useClientStore((s) => s.issues);
  const items = Object.values(issues).map((i) => ({ key: i.id, name: i.title }));
  return (
    <ScreenPage title={translate('nav.issues')} actions={<PinToGridButton payload={{ kind: 'section', section: 'tasks' }} name={translate('nav.issues')} />}>
      <NameList items={items} empty={translate('issue.noIssues')} />
    </ScreenPage>
  );
}
