import { translate } from '../frame/i18n';
import { NameList, ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** The page of the user's scheduled messages. */
export function ScheduledScreen() {
  const scheduled = useClientStore((s) => s.scheduled);
  const items = scheduled.map((m) => ({ key: m.id, name: m.body, href: `/c/${m.conversationId}` }));
  return (
    <ScreenPage title={translate('nav.scheduled')}>
      <NameList items={items} empty={translate('sched.empty')} />
    </ScreenPage>
  );
}
