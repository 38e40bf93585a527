// The date and time a scheduled message goes at, when no preset fits.
import { useState } from 'react';
import { translate } from '../../frame/i18n';
import { Modal } from '../../frame/overlays';
import { dayAt, formatSendTime } from '../../frame/text/scheduleTimes';
import { localDateKey, localTimeKey } from '../../core/calendarKeys';

const MIN_AHEAD_MS = 60_000;

/** The local moment of a date field and a time field (08:00 without a time); null when it does not parse. */
export function momentOf(date: string, time: string): Date | null {
  const d = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  const t = /^(\d{2}):(\d{2})$/.exec(time || '08:00');
  if (!d || !t) return null;
  const at = new Date(Number(d[1]), Number(d[2]) - 1, Number(d[3]), Number(t[1]), Number(t[2]));
  return Number.isNaN(at.getTime()) ? null : at;
}

export function PickSendTimeDialog({ onClose, onPick, initial }: { onClose: () => void; onPick: (at: Date) => void; initial?: Date }) {
  const start = initial ?? dayAt(1, 8);
  const [date, setDate] = useState(localDateKey(start));
  const [time, setTime] = useState(localTimeKey(start));
  const moment = momentOf(date, time);
  const valid = moment !== null && moment.getTime() - Date.now() > MIN_AHEAD_MS;
  return (
    <Modal title={translate('sched.pickTitle')} onClose={onClose}>
      <div className="row">
        <label className="field">
          <span>{translate('sched.date')}</span>
          <input className="input" type="date" required value={date} onChange={(event) => setDate(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('sched.time')}</span>
          <input className="input" type="time" required step={300} value={time} onChange={(event) => setTime(event.target.value)} />
        </label>
      </div>
      {valid ? <p className="hint">{translate('sched.willSend', { when: formatSendTime(moment.toISOString()) })}</p> : <p className="error">{translate('sched.future')}</p>}
      <div className="modal-actions">
        <button
          type="button"
          className="btn primary"
          disabled={!valid}
          onClick={() => {
            if (!moment) return;
            onPick(moment);
            onClose();
          }}
        >
          {'🕒 '}
          {translate('sched.confirm')}
        </button>
      </div>
    </Modal>
  );
}
