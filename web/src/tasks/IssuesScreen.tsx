import { useEffect } from 'react';
import { translate } from '../frame/i18n';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { NameList, ScreenPage } from '../frame/screens/ScreenPage';
import { getQueryParam, navigate, usePathname } from '../frame/router';
import { useClientStore } from '../core/store/clientStore';
import { openIssueDetail } from './IssueDetailDialog';

/** The tasks the client knows of; the address's `issue` opens that task's detail over them. */
export function IssuesScreen() {
  const issues = useClientStore((s) => s.issues);
  usePathname();
  const asked = getQueryParam('issue');
  useEffect(() => {
    if (!asked) return;
    openIssueDetail(asked, () => {
      if (getQueryParam('issue') === asked) navigate('/asuntos', true);
    });
  }, [asked]);
  const items = Object.values(issues).map((i) => ({ key: i.id, name: i.title }));
  return (
    <ScreenPage title={translate('nav.issues')} actions={<PinToGridButton payload={{ kind: 'section', section: 'tasks' }} name={translate('nav.issues')} />}>
      <NameList items={items} empty={translate('issue.noIssues')} />
    </ScreenPage>
  );
}
