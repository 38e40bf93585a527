// Choosing when a message goes: the presets menu and the date and time dialog.
import { useState } from 'react';
import { translate } from '../../frame/i18n';
import { Modal, openContextMenu, openOverlay, type MenuItem } from '../../frame/overlays';
import { dayAt, formatSendTime, schedulePresets } from '../../frame/text/scheduleTimes';
import { localDateKey, localTimeKey } from '../../core/calendarKeys';

const MIN_AHEAD_MS = 60_000;

export function scheduleMenuItems(onPick: (at: Date) => void, heading?: string): MenuItem[] {
  const items: MenuItem[] = heading ? [{ label: heading, icon: '🕒', disabled: true }, { divider: true }] : [];
  for (const p of schedulePresets()) items.push({ label: `${p.label} · ${formatSendTime(p.at.toISOString())}`, icon: '🕒', onSelect: () => onPick(p.at) });
  items.push({ divider: true });
  items.push({ label: translate('sched.pick'), icon: '📅', onSelect: () => openOverlay((close) => <PickSendTimeDialog onClose={close} onPick={onPick} />) });
  return items;
}

export function openScheduleMenu(button: HTMLElement, onPick: (at: Date) => void): void {
  const box = button.getBoundingClientRect();
  openContextMenu(Math.max(8, box.right - 280), box.top - 8, scheduleMenuItems(onPick, translate('sched.menuTitle')));
}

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
