// Creating and editing a booking page: what guests see, who hosts, and the weekly hours they can book.
import { useMemo, useState } from 'react';
import type { Bootstrap } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { Modal, openOverlay } from '../../frame/overlays';
import { WEEK_ORDER, hoursOf, initialSchedule, slugFromTitle, weekdayName, type EditedPage } from './bookingRules';

const DURATIONS = [15, 20, 30, 45, 60, 90];
const NOTICES = [0, 60, 240, 720, 1440, 2880];
const HORIZONS = [7, 14, 30, 60, 90];

export interface BookingPageEditorProps {
  /** Absent to create a page. */
  page?: EditedPage;
  onClose: () => void;
  onSaved: () => void;
}

/** A ticked value joins, an unticked one leaves; past `max` a further pick is ignored. */
const toggled = <T,>(list: T[], value: T, max = Infinity): T[] =>
  list.includes(value) ? list.filter((v) => v !== value) : list.length >= max ? list : [...list, value];
/** The service takes at most this many hosts on a page. */
const MAX_HOSTS = 12;

/** Me and the human, non-guest people of my primary organization. */
export function possibleHosts(data: Bootstrap) {
  return (data.people ?? []).filter(
    (p) => (p.kind ?? 'human') === 'human' && !p.guest && (p.id === data.me.id || (Boolean(data.me.primaryOrgId) && p.orgId === data.me.primaryOrgId)),
  );
}

export function BookingPageEditor({ page, onClose, onSaved }: BookingPageEditorProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const schedule = useMemo(() => initialSchedule(page?.hours), [page]);
  const [title, setTitle] = useState(page?.title ?? '');
  const [slug, setSlug] = useState(page?.slug ?? '');
  const [slugTouched, setSlugTouched] = useState(Boolean(page));
  const [description, setDescription] = useState(page?.description ?? '');
  const [durationMin, setDuration] = useState(page?.durationMin ?? 30);
  const [mode, setMode] = useState(page?.mode ?? 'round_robin');
  const [hostIds, setHostIds] = useState<string[]>(() => page?.hostIds ?? (data ? [data.me.id] : []));
  const [days, setDays] = useState<number[]>(schedule.days);
  const [start, setStart] = useState(schedule.start);
  const [end, setEnd] = useState(schedule.end);
  const [timezone, setTimezone] = useState(page?.timezone ?? 'America/Bogota');
  const [minNoticeMin, setNotice] = useState(page?.minNoticeMin ?? 240);
  const [horizonDays, setHorizon] = useState(page?.horizonDays ?? 30);
  const [active, setActive] = useState(page?.active ?? true);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  if (!data) return null;
  const hosts = possibleHosts(data);

  const save = async () => {
    setSaving(true);
    setError(null);
    const body = { slug, title, description, mode, durationMin, timezone, hours: hoursOf(days, start, end), hostIds, minNoticeMin, horizonDays, active };
    try {
      if (page) await clientStore.updateBookingPage(page.id, body);
      else await clientStore.createBookingPage(body);
      onSaved();
      onClose();
    } catch (err) {
      setError(errorText(err));
      setSaving(false);
    }
  };

  return (
    <Modal title={page ? translate('links.f.edit') : translate('links.newPage').replace(/^＋ /, '')} onClose={onClose}>
      <form
        className="list booking-editor"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <label className="field">
          <span>{translate('links.f.title')}</span>
          <input
            autoFocus
            maxLength={120}
            value={title}
            onChange={(e) => {
              setTitle(e.target.value);
              if (!slugTouched) setSlug(slugFromTitle(e.target.value));
            }}
          />
        </label>
        <label className="field">
          <span>{translate('links.f.slug')}</span>
          <span className="row">
            <span className="muted">…/</span>
            <input
              className="grow"
              maxLength={40}
              value={slug}
              onChange={(e) => {
                setSlugTouched(true);
                setSlug(slugFromTitle(e.target.value));
              }}
            />
          </span>
        </label>
        <label className="field">
          <span>{translate('links.f.description')}</span>
          <textarea rows={3} maxLength={1000} value={description} onChange={(e) => setDescription(e.target.value)} />
        </label>
        <div className="row">
          <label className="field">
            <span>{translate('links.f.duration')}</span>
            <select value={durationMin} onChange={(e) => setDuration(Number(e.target.value))}>
              {DURATIONS.map((n) => (
                <option key={n} value={n}>
                  {translate('links.f.minutes', { n })}
                </option>
              ))}
            </select>
          </label>
          <label className="field grow">
            <span>{translate('links.f.mode')}</span>
            <select value={mode} onChange={(e) => setMode(e.target.value)}>
              <option value="round_robin">{translate('links.roundRobin')}</option>
              <option value="collective">{translate('links.collective')}</option>
            </select>
          </label>
        </div>
        <fieldset className="booking-hosts">
          <legend>{translate('links.f.hosts')}</legend>
          {hosts.map((p) => (
            <label key={p.id} className="row">
              <input type="checkbox" checked={hostIds.includes(p.id)} onChange={() => setHostIds(toggled(hostIds, p.id, MAX_HOSTS))} />
              <span>{p.name}</span>
            </label>
          ))}
        </fieldset>
        <fieldset className="booking-days row">
          <legend>{translate('links.f.days')}</legend>
          {WEEK_ORDER.map((d) => (
            <label key={d} className="row">
              <input type="checkbox" checked={days.includes(d)} onChange={() => setDays(toggled(days, d))} />
              <span>{weekdayName(d)}</span>
            </label>
          ))}
        </fieldset>
        <div className="row">
          <label className="field">
            <span>{translate('links.f.from')}</span>
            <input type="time" value={start} onChange={(e) => setStart(e.target.value)} />
          </label>
          <label className="field">
            <span>{translate('links.f.to')}</span>
            <input type="time" value={end} onChange={(e) => setEnd(e.target.value)} />
          </label>
          <label className="field grow">
            <span>{translate('links.f.zone')}</span>
            <input value={timezone} onChange={(e) => setTimezone(e.target.value)} />
          </label>
        </div>
        <div className="row">
          <label className="field">
            <span>{translate('links.f.notice')}</span>
            <select value={minNoticeMin} onChange={(e) => setNotice(Number(e.target.value))}>
              {NOTICES.map((n) => (
                <option key={n} value={n}>
                  {translate('links.f.hoursH', { n: n / 60 })}
                </option>
              ))}
            </select>
          </label>
          <label className="field">
            <span>{translate('links.f.ahead')}</span>
            <select value={horizonDays} onChange={(e) => setHorizon(Number(e.target.value))}>
              {HORIZONS.map((n) => (
                <option key={n} value={n}>
                  {n}
                </option>
              ))}
            </select>
          </label>
        </div>
        {page ? (
          <label className="row">
            <input type="checkbox" checked={active} onChange={(e) => setActive(e.target.checked)} />
            <span>{translate('links.f.active')}</span>
          </label>
        ) : null}
        {error ? <p className="error" role="alert">{error}</p> : null}
        <div className="row end">
          <button type="submit" className="btn primary" disabled={saving || hostIds.length === 0 || days.length === 0}>
            {translate('links.f.save')}
          </button>
        </div>
      </form>
    </Modal>
  );
}

/** Opens the editor: with a page to edit it, without one to create a page; `onSaved` follows a save. */
export function openBookingPageEditor(page?: EditedPage, onSaved: () => void = () => undefined): void {
  openOverlay((close) => <BookingPageEditor page={page} onClose={close} onSaved={onSaved} />);
}
