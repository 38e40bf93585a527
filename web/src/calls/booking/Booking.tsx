// The public booking site: a booking page with its free times, the guest's form and confirmation, the
// page that moves or cancels a booking, and a short home page; all without a session.
import { useEffect, useState, type ReactNode } from 'react';
import { ApiError } from '../../core/apiError';
import { currentLanguage, currentLocale, translate, useLanguage } from '../../frame/i18n';
import { isBookingHost, withBase, type Route } from '../../frame/router';
import { readKey, writeKey } from '../../frame/kit';
import { SlotPicker } from './SlotPicker';
import { bookingCalendarLinks, bookingErrorText, bookingRequest, isNotFound, type Booking as BookingRecord, type PublicBookingPage } from './bookingApi';
import './booking.css';

const PRODUCT_SITE = 'https://tolmur.com';
const NAME_KEY = 'tolmur:guest-name';
const EMAIL_KEY = 'tolmur:guest-email';
const MAX_FACES = 5;

const guestZone = () => Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
const enc = encodeURIComponent;

export function BookingShell({ children }: { children: ReactNode }) {
  useLanguage();
  return (
    <div className="auth bk-shell">
      <main className="bk-card">{children}</main>
      <a className="bk-powered small muted" href={PRODUCT_SITE} target="_blank" rel="noreferrer">
        <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={72} height={31} />
        {translate('bk.poweredBy')}
      </a>
    </div>
  );
}

export function BookingPageInfo({ page }: { page: Partial<PublicBookingPage> & { title?: string } }) {
  const hosts = page.hosts ?? [];
  return (
    <aside className="bk-info">
      <div className="row bk-faces">
        {hosts.slice(0, MAX_FACES).map((h) =>
          h.avatarUrl ? <img key={h.id} className="bk-face" src={h.avatarUrl} alt="" /> : <span key={h.id} className="bk-face">{h.name.charAt(0)}</span>,
        )}
      </div>
      {hosts.length > 0 ? <p className="small">{translate('bk.with', { hosts: hosts.map((h) => h.name).join(', ') })}</p> : null}
      {page.orgName ? <p className="small muted">{page.orgName}</p> : null}
      <h1 className="bk-title">{page.title}</h1>
      {page.durationMin ? <p className="small">{`⏱ ${translate('bk.minutes', { n: page.durationMin })}`}</p> : null}
      <p className="small">🎥 tolmur</p>
      {page.description ? <p className="bk-description">{page.description}</p> : null}
      <p className="small muted">{translate('bk.videoNote')}</p>
    </aside>
  );
}

const longDate = (iso: string, zone: string) => new Intl.DateTimeFormat(currentLocale(), { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric', timeZone: zone }).format(new Date(iso));
const timeIn = (iso: string, zone: string, name = false) =>
  new Intl.DateTimeFormat(currentLocale(), { hour: '2-digit', minute: '2-digit', timeZone: zone, ...(name ? { timeZoneName: 'short' as const } : {}) }).format(new Date(iso));

/** The address where the guest moves or cancels the booking. */
export function manageAddress(token: string, bookingHost = isBookingHost): string {
  return `${location.origin}${bookingHost ? '' : '/cita'}/r/${enc(token)}`;
}

function Summary({ booking, zone }: { booking: BookingRecord; zone: string }) {
  const minutes = Math.round((Date.parse(booking.endsAt) - Date.parse(booking.startsAt)) / 60_000);
  return (
    <div className="bk-summary">
      <b>{longDate(booking.startsAt, zone)}</b>
      <p>{`${timeIn(booking.startsAt, zone)} – ${timeIn(booking.endsAt, zone, true)}`}</p>
      <p className="small muted">{`${translate('bk.with', { hosts: booking.hosts.map((h) => h.name).join(', ') })} · ${translate('bk.minutes', { n: minutes })}`}</p>
    </div>
  );
}

export function BookingDone({ booking, zone, title, onAnother }: { booking: BookingRecord; zone: string; title: string; onAnother?: () => void }) {
  const links = bookingCalendarLinks(booking);
  return (
    <section className="bk-done">
      <div className="bk-check">✓</div>
      <h2>{title}</h2>
      <p className="muted">{translate('bk.doneSub', { email: booking.guestEmail })}</p>
      <Summary booking={booking} zone={zone} />
      <div className="row bk-actions">
        {booking.joinUrl ? (
          <a className="btn primary" href={booking.joinUrl} target="_blank" rel="noreferrer">
            {translate('bk.join')}
          </a>
        ) : null}
        <a className="btn" href={links.google} target="_blank" rel="noreferrer">
          {translate('bk.addCal')}
        </a>
        <a className="btn" href={links.ics} download="cita-tolmur.ics">
          {translate('bk.ics')}
        </a>
      </div>
      <div className="row bk-actions">
        {booking.manageToken ? <a href={manageAddress(booking.manageToken)}>{translate('bk.manage')}</a> : null}
        {onAnother ? (
          <button type="button" className="btn ghost" onClick={onAnother}>
            {translate('bk.another')}
          </button>
        ) : null}
      </div>
    </section>
  );
}

/** A page or booking that does not exist is the whole page's message; other failures say why. */
function Failure({ error }: { error: unknown }) {
  if (isNotFound(error)) return <h1 className="bk-title" role="alert">{translate('bk.notFound')}</h1>;
  return <p className="error" role="alert">{bookingErrorText(error)}</p>;
}

export function BookingPageView({ slug }: { slug: string }) {
  useLanguage();
  const [page, setPage] = useState<PublicBookingPage | null>(null);
  const [failure, setFailure] = useState<unknown>(null);
  const [zone, setZone] = useState(guestZone);
  const [slot, setSlot] = useState<string | null>(null);
  const [done, setDone] = useState<BookingRecord | null>(null);
  const [round, setRound] = useState(0);
  const [taken, setTaken] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    bookingRequest<PublicBookingPage>(`/book/${enc(slug)}`).then(
      (answer) => {
        if (!live) return;
        setPage(answer);
        document.title = `${answer.title} · tolmur`;
      },
      (error: unknown) => live && setFailure(error ?? new Error('failed')),
    );
    return () => {
      live = false;
    };
  }, [slug]);

  if (failure) return <BookingShell><Failure error={failure} /></BookingShell>;
  if (!page) return <BookingShell><p className="muted">…</p></BookingShell>;
  let side: ReactNode;
  if (done) {
    side = <BookingDone booking={done} zone={zone} title={translate('bk.doneTitle')} onAnother={() => { setDone(null); setSlot(null); setRound((n) => n + 1); }} />;
  } else if (!page.ready) {
    side = <p className="muted">{translate('bk.notReady')}</p>;
  } else if (slot) {
    side = <GuestForm slug={slug} slot={slot} zone={zone} onBack={() => setSlot(null)} onTaken={(text) => { setTaken(text); setSlot(null); setRound((n) => n + 1); }} onDone={setDone} />;
  } else {
    // A time taken meanwhile brings a fresh picker, under the service's words.
    side = (
      <>
        {taken ? <p className="error" role="alert">{taken}</p> : null}
        <SlotPicker key={round} slug={slug} tz={zone} onTz={setZone} onPick={(picked) => { setTaken(null); setSlot(picked); }} />
      </>
    );
  }
  return (
    <BookingShell>
      <div className="bk-layout">
        <BookingPageInfo page={page} />
        <div className="bk-side">{side}</div>
      </div>
    </BookingShell>
  );
}

function GuestForm({ slug, slot, zone, onBack, onTaken, onDone }: { slug: string; slot: string; zone: string; onBack: () => void; onTaken: (text: string) => void; onDone: (b: BookingRecord) => void }) {
  const [name, setName] = useState(() => readKey(NAME_KEY) ?? '');
  const [email, setEmail] = useState(() => readKey(EMAIL_KEY) ?? '');
  const [note, setNote] = useState('');
  const [trap, setTrap] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const send = async () => {
    writeKey(NAME_KEY, name.trim());
    writeKey(EMAIL_KEY, email.trim());
    setSending(true);
    setError(null);
    const body = { startsAt: slot, name, email, ...(note ? { note } : {}), timezone: zone, lang: currentLanguage(), ...(trap ? { website: trap } : {}) };
    try {
      onDone(await bookingRequest<BookingRecord>(`/book/${enc(slug)}`, { method: 'POST', body }));
    } catch (err) {
      setSending(false);
      if (err instanceof ApiError && err.code === 'slot_taken') onTaken(bookingErrorText(err));
      else setError(bookingErrorText(err));
    }
  };
  return (
    <form
      className="list bk-form"
      onSubmit={(e) => {
        e.preventDefault();
        void send();
      }}
    >
      <h2>{translate('bk.details')}</h2>
      <p className="row">
        <span className="grow bk-chosen">{`${longDate(slot, zone)} ${timeIn(slot, zone)} · ${zone.replace(/_/g, ' ')}`}</span>
        <button type="button" className="btn small ghost" onClick={onBack}>
          {translate('bk.back')}
        </button>
      </p>
      <label className="field">
        <span>{translate('bk.name')}</span>
        <input autoFocus required maxLength={120} autoComplete="name" value={name} onChange={(e) => setName(e.target.value)} />
      </label>
      <label className="field">
        <span>{translate('bk.email')}</span>
        <input required type="email" maxLength={254} value={email} onChange={(e) => setEmail(e.target.value)} />
      </label>
      <label className="field">
        <span>{translate('bk.note')}</span>
        <textarea maxLength={2000} rows={3} placeholder={translate('bk.notePh')} value={note} onChange={(e) => setNote(e.target.value)} />
      </label>
      <input className="bk-trap" name="website" tabIndex={-1} autoComplete="off" aria-hidden="true" value={trap} onChange={(e) => setTrap(e.target.value)} />
      {error ? <p className="error" role="alert">{error}</p> : null}
      <button type="submit" className="btn primary" disabled={sending || !name.trim() || !email.trim()}>
        {translate(sending ? 'bk.confirming' : 'bk.confirm')}
      </button>
    </form>
  );
}

export function BookingManageView({ token }: { token: string }) {
  useLanguage();
  const [booking, setBooking] = useState<BookingRecord | null>(null);
  const [failure, setFailure] = useState<unknown>(null);
  const [mode, setMode] = useState<'view' | 'move' | 'moved' | 'ask'>('view');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [zone, setZone] = useState(guestZone);
  const path = `/booking/${enc(token)}`;

  useEffect(() => {
    let live = true;
    bookingRequest<BookingRecord>(path).then(
      (answer) => live && setBooking(answer),
      (err: unknown) => live && setFailure(err ?? new Error('failed')),
    );
    return () => {
      live = false;
    };
  }, [path]);

  const act = async (action: 'reschedule' | 'cancel', body: unknown, after: 'moved' | 'view') => {
    setBusy(true);
    setError(null);
    try {
      setBooking(await bookingRequest<BookingRecord>(`${path}/${action}?lang=${currentLanguage()}`, { method: 'POST', body }));
      setMode(after);
    } catch (err) {
      setError(bookingErrorText(err));
    } finally {
      setBusy(false);
    }
  };

  if (failure) return <BookingShell><Failure error={failure} /></BookingShell>;
  if (!booking) return <BookingShell><p className="muted">…</p></BookingShell>;
  const slug = booking.page?.slug;
  if (booking.status === 'cancelled') {
    return (
      <BookingShell>
        <section className="bk-done">
          <div className="bk-check">×</div>
          <h2>{translate('bk.cancelledTitle')}</h2>
          <p className="muted">{translate('bk.cancelledSub')}</p>
          <a className="btn" href={slug ? `${isBookingHost ? '' : '/cita'}/${enc(slug)}` : '/'}>
            {translate('bk.bookAgain')}
          </a>
        </section>
      </BookingShell>
    );
  }
  if (mode === 'moved') return <BookingShell><BookingDone booking={booking} zone={zone} title={translate('bk.movedTitle')} /></BookingShell>;
  if (mode === 'move' && slug) {
    return (
      <BookingShell>
        <div className="bk-layout">
          <BookingPageInfo page={booking.page ?? {}} />
          <div className="bk-side">
            {error ? <p className="error" role="alert">{error}</p> : null}
            <SlotPicker slug={slug} tz={zone} onTz={setZone} onPick={(startsAt) => void act('reschedule', { startsAt }, 'moved')} />
            <button type="button" className="btn ghost" disabled={busy} onClick={() => setMode('view')}>
              {translate('bk.keep')}
            </button>
          </div>
        </div>
      </BookingShell>
    );
  }
  const past = Date.parse(booking.startsAt) <= Date.now();
  return (
    <BookingShell>
      <section className="bk-manage">
        <h2>{translate('bk.manageTitle')}</h2>
        {booking.page?.title ? <p className="muted">{booking.page.title}</p> : null}
        <Summary booking={booking} zone={zone} />
        {past ? (
          <p className="bk-past">{translate('bk.past')}</p>
        ) : (
          <>
            {booking.joinUrl ? (
              <a className="btn primary" href={booking.joinUrl} target="_blank" rel="noreferrer">
                {translate('bk.join')}
              </a>
            ) : null}
            {error ? <p className="error" role="alert">{error}</p> : null}
            {mode === 'ask' ? (
              <div className="row bk-actions">
                <span className="grow">{translate('bk.cancelAsk')}</span>
                <button type="button" className="btn danger" disabled={busy} onClick={() => void act('cancel', {}, 'view')}>
                  {translate('bk.yesCancel')}
                </button>
                <button type="button" className="btn" disabled={busy} onClick={() => setMode('view')}>
                  {translate('bk.keep')}
                </button>
              </div>
            ) : (
              <div className="row bk-actions">
                <button type="button" className="btn" disabled={busy} onClick={() => setMode('move')}>
                  {translate('bk.reschedule')}
                </button>
                <button type="button" className="btn" disabled={busy} onClick={() => setMode('ask')}>
                  {translate('bk.cancelBtn')}
                </button>
              </div>
            )}
          </>
        )}
      </section>
    </BookingShell>
  );
}

export function BookingHomeView() {
  useLanguage();
  return (
    <BookingShell>
      <section className="bk-home">
        <h1>{translate('bk.homeTitle')}</h1>
        <p className="muted">{translate('bk.homeSub')}</p>
        <a className="btn primary" href={PRODUCT_SITE} target="_blank" rel="noreferrer">
          {translate('bk.homeCta')}
        </a>
      </section>
    </BookingShell>
  );
}

export function Booking({ route }: { route: Route }) {
  if (route.name === 'booking' && route.slug) return <BookingPageView slug={route.slug} />;
  if (route.name === 'bookingManage' && route.token) return <BookingManageView token={route.token} />;
  return <BookingHomeView />;
}
