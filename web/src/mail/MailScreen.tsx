import { translate } from '../frame/i18n';
import { GridSideToggle } from '../frame/grid/GridSideToggle';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { ScreenPage } from '../frame/screens/ScreenPage';

/** The page of shared mail. */
export function MailScreen() {
  const name = translate('nav.mail');
  return (
    <ScreenPage
      title={name}
      actions={
        <>
          <PinToGridButton payload={{ kind: 'section', section: 'inbox' }} name={name} />
          <GridSideToggle />
        </>
      }
    />
  );
}
