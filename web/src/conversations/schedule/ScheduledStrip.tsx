// Above the composer: what is scheduled in this conversation, with the list a click opens.
import { useClientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import { Modal, openOverlayFrom } from '../../frame/overlays';
import { formatSendTime } from '../../frame/text/scheduleTimes';

export function ScheduledStrip({ conversationId }: { conversationId: string }) {
  const scheduled = useClientStore((s) => s.scheduled);
  const here = scheduled.filter((s) => s.conversationId === conversationId);
  if (here.length === 0) return null;
  const failed = here.filter((s) => s.status === 'failed').length;
  const next = here.find((s) => s.status !== 'failed');
  let text: string;
  if (failed > 0) text = `⚠ ${translate('sched.failedCount', { n: failed })}`;
  else text = `🕒 ${here.length === 1 ? translate('sched.oneHere') : translate('sched.manyHere', { n: here.length })}`;
  if (next) text += ` · ${translate('sched.next', { when: formatSendTime(next.sendAt) })}`;
  const open = () =>
    void openOverlayFrom(
      () => import('./ScheduledList'),
      (list, close) => (
        <Modal title={translate('sched.titleHere')} onClose={close}>
          <list.ScheduledList conversationId={conversationId} />
        </Modal>
      ),
    );
  return (
    <button type="button" className={`sched-strip${failed > 0 ? ' is-failed' : ''}`} onClick={open}>
      <span className="grow">{text}</span> <span className="link-btn">{translate('sched.see')}</span>
    </button>
  );
}
