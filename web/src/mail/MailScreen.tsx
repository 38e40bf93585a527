// The mail screen: the connected mailboxes read live, or the connection cards when none is active.
import { GridSideToggle } from '../frame/grid/GridSideToggle';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { translate, useLanguage } from '../frame/i18n';
import { Modal, closeOverlay, openOverlay } from '../frame/overlays';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { MailBrowser } from './MailBrowser';
import { MailAccounts, useMailConnectReturn, useMailConnections } from './mailConnections';
import { openMailShare } from './shareMailDialog';

export function MailScreen() {
  useLanguage();
  const { list, error, reload } = useMailConnections();
  useMailConnectReturn(reload);
  const hasActive = Boolean(list?.some((c) => c.status === 'active'));
  const openAccounts = () =>
    openOverlay((close) => (
      <Modal title={translate('mail.accounts')} onClose={close}>
        <MailAccounts
          list={list ?? []}
          reload={() => {
            closeOverlay();
            reload();
          }}
        />
      </Modal>
    ));
  return (
    <ScreenPage
      title={translate('mail.title')}
      actions={
        <>
          <PinToGridButton payload={{ kind: 'section', section: 'inbox' }} name={translate('nav.mail')} />
          <GridSideToggle />
          {hasActive ? (
            <button type="button" className="btn small mail-accounts-btn" onClick={openAccounts}>
              {translate('mail.accounts')}
            </button>
          ) : null}
        </>
      }
    >
      {error ? <p className="error">{error}</p> : null}
      {list === null ? (
        error ? null : <p className="muted">{translate('common.loading')}</p>
      ) : hasActive ? (
        <MailBrowser connections={list} pickLabel={translate('mail.bring')} onPick={(provider, item) => openMailShare(provider, item, true)} />
      ) : (
        <>
          <p className="mail-intro">{translate('mail.intro')}</p>
          <MailAccounts list={list} reload={() => location.reload()} />
        </>
      )}
    </ScreenPage>
  );
}
