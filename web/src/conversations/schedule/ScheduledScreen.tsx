import { translate } from '../../frame/i18n';
import { ScreenPage } from '../../frame/screens/ScreenPage';
import { useClientStore } from '../../core/store/clientStore';
import { ScheduledList } from './ScheduledList';
import '../view/conversation.css';

/** The page of the user's scheduled messages, across every conversation. */
export function ScheduledScreen() {
  const count = useClientStore((s) => s.scheduled.length);
  return (
    <ScreenPage title={count > 0 ? `${translate('nav.scheduled')} · ${count}` : translate('nav.scheduled')}>
      <p className="hint">{translate('sched.pageSub')}</p>
      <ScheduledList />
    </ScreenPage>
  );
}
