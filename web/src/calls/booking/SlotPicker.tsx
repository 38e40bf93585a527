// The guest's choice of a free time: a month of days with free times, in the guest's own time zone.
import { useEffect, useRef, useState } from 'react';
import { currentLocale, translate, useLanguage } from '../../frame/i18n';
import { zonedParts } from '../calendar/eventRules';
import { bookingErrorText, bookingRequest } from './bookingApi';
import { twoDigits } from '../../core/calendarKeys';

const EDGE_MS = 50_400_000;
const AUTO_MOVES = 2;
const FALLBACK_ZONES = ['America/Bogota', 'America/Mexico_City', 'America/Lima', 'America/New_York', 'Europe/Madrid', 'UTC'];

export interface SlotPickerProps {
  slug: string;
  tz: string;
  onTz: (zone: string) => void;
  onPick: (slot: string) => void;
}

interface Month {
  y: number;
  m: number;
}

const monthKey = ({ y, m }: Month) => `${y}-${twoDigits(m + 1)}`;
const shifted = ({ y, m }: Month, step: number): Month => ({ y: y + Math.floor((m + step) / 12), m: (((m + step) % 12) + 12) % 12 });

/** The guest's slots by their date in the zone. */
export function slotsByDay(slots: readonly string[], zone: string): Map<string, string[]> {
  const days = new Map<string, string[]>();
  for (const slot of slots) {
    const { date } = zonedParts(zone, slot);
    days.set(date, [...(days.get(date) ?? []), slot]);
  }
  return days;
}

function zoneList(chosen: string): string[] {
  const all = typeof Intl.supportedValuesOf === 'function' ? Intl.supportedValuesOf('timeZone') : FALLBACK_ZONES;
  return all.includes(chosen) ? all : [chosen, ...all];
}

export function SlotPicker({ slug, tz, onTz, onPick }: SlotPickerProps) {
  useLanguage();
  const now = new Date();
  const current: Month = { y: now.getFullYear(), m: now.getMonth() };
  const [month, setMonth] = useState<Month>(current);
  const [loaded, setLoaded] = useState<{ key: string; slots: string[] } | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [selected, setSelected] = useState<string | null>(null);
  const auto = useRef({ moves: 0, done: false });

  useEffect(() => {
    let live = true;
    const from = new Date(Date.UTC(month.y, month.m, 1) - EDGE_MS).toISOString();
    const to = new Date(Date.UTC(month.y, month.m + 1, 1) + EDGE_MS).toISOString();
    setError(null);
    bookingRequest<{ slots: string[] }>(`/book/${encodeURIComponent(slug)}/slots?from=${encodeURIComponent(from)}&to=${encodeURIComponent(to)}`).then(
      (answer) => {
        if (live) setLoaded({ key: monthKey(month), slots: answer.slots ?? [] });
      },
      (err: unknown) => {
        if (live) setError(bookingErrorText(err));
      },
    );
    return () => {
      live = false;
    };
  }, [slug, month.y, month.m]);

  const ready = loaded?.key === monthKey(month);
  const byDay = ready ? slotsByDay(loaded.slots, tz) : new Map<string, string[]>();
  const available = [...byDay.keys()].filter((d) => d.startsWith(`${monthKey(month)}-`)).sort();
  const availableKey = available.join(',');

  useEffect(() => {
    if (!ready) return;
    if (available.length === 0 && !auto.current.done && auto.current.moves < AUTO_MOVES) {
      auto.current.moves += 1;
      setMonth((m) => shifted(m, 1));
      return;
    }
    if (available.length > 0) auto.current.done = true;
    setSelected((held) => (held && available.includes(held) ? held : (available[0] ?? null)));
  }, [ready, availableKey]);

  const move = (step: number) => {
    auto.current.done = true;
    setMonth((m) => shifted(m, step));
  };
  const first = new Date(Date.UTC(month.y, month.m, 1));
  const blanks = (first.getUTCDay() + 6) % 7;
  const count = new Date(Date.UTC(month.y, month.m + 1, 0)).getUTCDate();
  const utc = (options: Intl.DateTimeFormatOptions) => new Intl.DateTimeFormat(currentLocale(), { ...options, timeZone: 'UTC' });
  const weekdays = Array.from({ length: 7 }, (_, i) => utc({ weekday: 'short' }).format(Date.UTC(2024, 0, 1 + i)));
  const isCurrent = month.y === current.y && month.m === current.m;

  return (
    <div className="bk-picker">
      <div className="row bk-month">
        <button type="button" className="btn small" aria-label={translate('bk.prevMonth')} disabled={isCurrent} onClick={() => move(-1)}>
          ‹
        </button>
        <b className="grow bk-month-title">{utc({ month: 'long', year: 'numeric' }).format(first)}</b>
        <button type="button" className="btn small" aria-label={translate('bk.nextMonth')} onClick={() => move(1)}>
          ›
        </button>
      </div>
      {error ? <p className="error" role="alert">{error}</p> : null}
      {!ready && !error ? <p className="muted">{translate('bk.loading')}</p> : null}
      <div className="bk-days">
        {weekdays.map((w) => (
          <span key={w} className="small muted">
            {w}
          </span>
        ))}
        {Array.from({ length: blanks }, (_, i) => (
          <span key={`b${i}`} />
        ))}
        {Array.from({ length: count }, (_, i) => {
          const date = `${monthKey(month)}-${twoDigits(i + 1)}`;
          const open = available.includes(date);
          return (
            <button key={date} type="button" data-date={date} className={date === selected ? 'bk-day selected' : 'bk-day'} disabled={!open} onClick={() => setSelected(date)}>
              {i + 1}
            </button>
          );
        })}
      </div>
      <label className="field bk-tz">
        <span>{`🌎 ${translate('bk.tz')}`}</span>
        <select value={tz} onChange={(e) => onTz(e.target.value)}>
          {zoneList(tz).map((z) => (
            <option key={z} value={z}>
              {z.replace(/_/g, ' ')}
            </option>
          ))}
        </select>
      </label>
      {ready ? (
        selected ? (
          <div className="bk-times">
            <b className="bk-times-day">{utc({ weekday: 'long', day: 'numeric', month: 'long' }).format(Date.parse(`${selected}T12:00:00Z`))}</b>
            {(byDay.get(selected) ?? []).map((slot) => (
              <button key={slot} type="button" className="btn bk-slot" onClick={() => onPick(slot)}>
                {zonedParts(tz, slot).time}
              </button>
            ))}
          </div>
        ) : (
          <p className="muted">{translate('bk.noSlots')}</p>
        )
      ) : null}
    </div>
  );
}
