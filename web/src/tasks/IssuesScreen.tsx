import { useEffect } from 'react';
import { PageQuickActions } from '../frame/extensions';
import { translate, useLanguage } from '../frame/i18n';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { getQueryParam, navigate, usePathname } from '../frame/router';
import { openIssueDetail } from './openIssueDetail';
import { IssuesBoard } from './IssuesBoard';
import './tasks.css';

/** The tasks page, with the frame's quick actions in its head; the address's `issue` opens that task's detail over it. */
export function IssuesScreen() {
  useLanguage();
  usePathname();
  const asked = getQueryParam('issue');
  useEffect(() => {
    if (!asked) return;
    openIssueDetail(asked, () => {
      if (getQueryParam('issue') === asked) navigate('/asuntos', true);
    });
  }, [asked]);
  return (
    <div className="page">
      <div className="page-issues list">
        <div className="page-head">
          <h1>{translate('nav.issues')}</h1>
          <div className="page-head-actions">
            <PinToGridButton payload={{ kind: 'section', section: 'tasks' }} name={translate('nav.issues')} />
            <PageQuickActions />
          </div>
        </div>
        <IssuesBoard />
      </div>
    </div>
  );
}
