import { translate } from '../frame/i18n';
import { GridSideToggle } from '../frame/grid/GridSideToggle';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { NameList, ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** The linked WhatsApp chats. */
export function WhatsAppScreen() {
  const chats = useClientStore((s) => s.data?.waInbox);
  const items = (chats ?? []).map((c) => ({
    key: `${c.accountId}/${c.jid}`,
    name: c.name || c.jid,
    href: `/whatsapp/${c.accountId}/${encodeURIComponent(c.jid)}`,
  }));
  return (
    <ScreenPage
      title={translate('nav.whatsapp')}
      actions={
        <>
          <PinToGridButton payload={{ kind: 'section', section: 'wachats' }} name="WhatsApp" />
          <GridSideToggle />
        </>
      }
    >
      <NameList items={items} empty={translate('common.none')} />
    </ScreenPage>
  );
}
