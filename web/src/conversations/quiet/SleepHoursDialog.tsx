// The nightly rest hours: while they run, messages and calls arrive without sounding.
import { useState } from 'react';
import type { SleepHours } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import { deviceTimeZone, formatClock, sleepSummaryText } from './sleepHours';

export function SleepHoursDialog({ onClose }: { onClose: () => void }) {
  const stored = useClientStore((s) => s.data?.me.sleep);
  const [on, setOn] = useState(stored?.on ?? true);
  const [start, setStart] = useState(stored?.start ?? '22:00');
  const [end, setEnd] = useState(stored?.end ?? '07:00');
  const [busy, setBusy] = useState(false);
  const zone = deviceTimeZone();

  const save = () => {
    setBusy(true);
    const change: Partial<SleepHours> = { on, start, end };
    if (stored?.tz !== zone) Object.assign(change, { tz: zone, tzAuto: true });
    clientStore.setSleep(change).then(
      () => {
        showToast(on ? translate('sleep.saved', { from: formatClock(start), to: formatClock(end) }) : translate('sleep.savedOff'));
        onClose();
      },
      (err: unknown) => {
        setBusy(false);
        showToast(errorText(err));
      },
    );
  };

  return (
    <Modal title={`🌙 ${translate('sleep.title')}`} onClose={onClose}>
      <p className="hint">{translate('sleep.explain')}</p>
      <label className="check">
        <input type="checkbox" checked={on} onChange={(event) => setOn(event.target.checked)} />
        <span className="grow">
          <b>{translate('sleep.switch')}</b>
          <span className="muted"> · {sleepSummaryText({ on, start, end, tz: zone })}</span>
        </span>
      </label>
      {on ? (
        <div className="row">
          <label className="field">
            <span>{translate('sleep.from')}</span>
            <input className="input" type="time" step={900} value={start} onChange={(event) => setStart(event.target.value)} />
          </label>
          <label className="field">
            <span>{translate('sleep.to')}</span>
            <input className="input" type="time" step={900} value={end} onChange={(event) => setEnd(event.target.value)} />
          </label>
        </div>
      ) : null}
      <p className="hint">{translate('sleep.tz', { tz: zone })}</p>
      <div className="modal-actions">
        <button type="button" className="btn primary" disabled={busy || (on && start === end)} onClick={save}>
          {translate('sched.save')}
        </button>
      </div>
    </Modal>
  );
}
