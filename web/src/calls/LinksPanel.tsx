// The panel of my links at the top of the calendar: my meeting rooms, my booking pages and the
// bookings made through them.
import { useCallback, useEffect, useState } from 'react';
import type { BookingEntry, BookingPage, Room } from '../core/store/callRequests';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLocale, translate } from '../frame/i18n';
import { navigate } from '../frame/router';
import { showErrorToast } from './callHooks';
import { LINKS_EVENT, copyAddress, enterRoom, openNewRoomDialog, publicAddress } from './rooms';
import './callPages.css';
import { firstName, sessionGuard, readKey, writeKey } from '../frame/kit';

const OPEN_KEY = 'tolmur.agenda.links';
const RELOAD_MS = 30_000;
const CONNECTED = new Set(['google', 'microsoft']);

interface Links {
  rooms: Room[];
  pages: BookingPage[];
  bookings: BookingEntry[];
}

const EMPTY: Links = { rooms: [], pages: [], bookings: [] };

function readOpen(): boolean {
  return readKey(OPEN_KEY) === '1';
}

/** Confirmed bookings whose end has not come. */
export function upcomingBookings(bookings: readonly BookingEntry[], now: number): number {
  return bookings.filter((b) => b.status === 'confirmed' && Date.parse(b.endsAt) > now).length;
}

function useLinks(open: boolean) {
  const [links, setLinks] = useState<Links>(EMPTY);
  const reload = useCallback(() => {
    const sameSession = sessionGuard();
    void Promise.all([
      clientStore.myRooms().catch(() => [] as Room[]),
      clientStore.bookingPages().then((a) => a.pages, () => [] as BookingPage[]),
      clientStore.bookings().then((a) => a.bookings, () => [] as BookingEntry[]),
    ]).then(([rooms, pages, bookings]) => {
      if (sameSession()) setLinks({ rooms, pages, bookings });
    });
  }, []);
  useEffect(() => {
    reload();
    window.addEventListener(LINKS_EVENT, reload);
    return () => window.removeEventListener(LINKS_EVENT, reload);
  }, [reload]);
  useEffect(() => {
    if (!open) return;
    const timer = setInterval(reload, RELOAD_MS);
    return () => clearInterval(timer);
  }, [open, reload]);
  return { links, reload };
}

function RoomItem({ room, reload }: { room: Room; reload: () => void }) {
  const url = publicAddress(room);
  const remove = () => {
    if (!window.confirm(translate('links.deleteAsk'))) return;
    clientStore.deleteRoom(room.id).then(reload, showErrorToast);
  };
  return (
    <li className="links-item" data-room={room.code}>
      <span>
        <strong>{room.title || `🎥 ${room.code}`}</strong> {room.live ? <span className="tag is-live">{translate('links.live', { n: room.guests })}</span> : null}
      </span>
      <span className="muted links-address">{url}</span>
      <span className="row">
        <button type="button" className="btn small" onClick={() => copyAddress(url)}>
          {translate('links.copy')}
        </button>
        <button type="button" className="btn small" onClick={() => void enterRoom(room.id)}>
          {'🎥 '}
          {translate('links.enter')}
        </button>
        <button type="button" className="btn small danger" onClick={remove}>
          {translate('links.delete')}
        </button>
      </span>
    </li>
  );
}

function hostBadge(calendar: string): { mark: string; key: string } {
  if (CONNECTED.has(calendar)) return { mark: '✓', key: 'links.calOk' };
  return { mark: '!', key: calendar === 'reconnect' ? 'links.calReconnect' : 'links.calNone' };
}

// The editor loads with its first use, not with the calendar.
function openEditor(page: BookingPage | undefined, reload: () => void): void {
  void import('./booking/BookingPageEditor').then((editor) => editor.openBookingPageEditor(page, reload), showErrorToast);
}

function PageItem({ page, meId, reload }: { page: BookingPage; meId: string; reload: () => void }) {
  const url = publicAddress(page);
  const mine = page.hostsStatus.find((h) => h.id === meId);
  return (
    <li className="links-item" data-page={page.slug}>
      <span>
        <strong>{page.title}</strong> {page.active ? null : <span className="tag is-missed">off</span>}{' '}
        {page.upcoming > 0 ? <span className="tag">{translate('links.upcoming', { n: page.upcoming })}</span> : null}
      </span>
      <span className="muted links-address">{url}</span>
      <span className="muted">
        {translate(page.mode === 'collective' ? 'links.collective' : 'links.roundRobin')} · {translate('bk.minutes', { n: page.durationMin })}
      </span>
      <span className="row">
        {page.hostsStatus.map((host) => {
          const badge = hostBadge(host.calendar);
          return (
            <span key={host.id} className="tag" title={translate(badge.key)}>
              {firstName(host.name)} {badge.mark}
            </span>
          );
        })}
      </span>
      <span className="row">
        <button type="button" className="btn small" onClick={() => copyAddress(url)}>
          {translate('links.copy')}
        </button>
        <a className="btn small" href={url} target="_blank" rel="noopener noreferrer" title={translate('links.openPage')} aria-label={translate('links.openPage')}>
          ↗
        </a>
        {page.ownerId === meId ? (
          <button type="button" className="btn small" onClick={() => openEditor(page, reload)}>
            {translate('links.f.edit')}
          </button>
        ) : null}
        {mine && !CONNECTED.has(mine.calendar) ? (
          <button type="button" className="btn small" onClick={() => navigate('/ajustes#reuniones')}>
            {translate('links.connectCal')}
          </button>
        ) : null}
      </span>
    </li>
  );
}

function BookingItem({ booking, reload }: { booking: BookingEntry; reload: () => void }) {
  const cancelled = booking.status === 'cancelled';
  const start = new Intl.DateTimeFormat(currentLocale(), { weekday: 'short', day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' }).format(new Date(booking.startsAt));
  const cancel = () => {
    if (!window.confirm(translate('links.cancelBookingAsk', { name: booking.guestName }))) return;
    clientStore.cancelBooking(booking.id).then(reload, showErrorToast);
  };
  return (
    <li className={cancelled ? 'links-item is-cancelled' : 'links-item'} data-booking={booking.id}>
      <span>
        <strong>{start}</strong> · {booking.guestName} ({booking.guestEmail}) {cancelled ? <span className="tag">{translate('links.cancelled')}</span> : null}
      </span>
      <span className="muted">
        {booking.pageTitle}
        {booking.note ? ` — ${booking.note}` : ''}
      </span>
      {cancelled ? null : (
        <span className="row">
          {booking.joinUrl ? (
            <a className="btn small" href={booking.joinUrl} target="_blank" rel="noopener noreferrer" title={translate('links.joinBooking')} aria-label={translate('links.joinBooking')}>
              🎥
            </a>
          ) : null}
          <button type="button" className="btn small danger" onClick={cancel}>
            {translate('links.cancelBooking')}
          </button>
        </span>
      )}
    </li>
  );
}

export function LinksPanel() {
  const data = useClientStore((s) => s.data);
  const [open, setOpen] = useState(readOpen);
  const { links, reload } = useLinks(open);
  const toggle = () => {
    setOpen((was) => {
      writeKey(OPEN_KEY, was ? '0' : '1');
      return !was;
    });
  };
  const upcoming = upcomingBookings(links.bookings, Date.now());
  return (
    <section className="card links-panel">
      <button type="button" className="links-head" aria-expanded={open} onClick={toggle}>
        <strong>
          {'🔗 '}
          {translate('links.title')}
        </strong>
        {upcoming > 0 ? <span className="tag is-live links-badge">{translate('links.upcoming', { n: upcoming })}</span> : null}
        <span className="muted links-count">{links.rooms.length + links.pages.length}</span>
        <span className="grow" />
        <span aria-hidden="true">{open ? '▾' : '▸'}</span>
      </button>
      {open ? (
        <div className="links-columns">
          <div className="links-column">
            <h3>
              {translate('links.rooms')}
              {data?.features?.calls ? (
                <button type="button" className="btn small" onClick={openNewRoomDialog}>
                  {translate('links.newRoom')}
                </button>
              ) : null}
            </h3>
            <p className="muted">{translate('links.roomsHint')}</p>
            {links.rooms.length === 0 ? <p className="empty">{translate('links.empty')}</p> : null}
            <ul className="list">
              {links.rooms.map((room) => (
                <RoomItem key={room.id} room={room} reload={reload} />
              ))}
            </ul>
          </div>
          <div className="links-column">
            <h3>
              {translate('links.pages')}
              <button type="button" className="btn small" onClick={() => openEditor(undefined, reload)}>
                {translate('links.newPage')}
              </button>
            </h3>
            <p className="muted">{translate('links.pagesHint')}</p>
            {links.pages.length === 0 ? <p className="empty">{translate('links.noPages')}</p> : null}
            <ul className="list">
              {links.pages.map((page) => (
                <PageItem key={page.id} page={page} meId={data?.me.id ?? ''} reload={reload} />
              ))}
            </ul>
          </div>
          <div className="links-column links-bookings">
            <h3>{translate('links.bookings')}</h3>
            {links.bookings.length === 0 ? <p className="empty">{translate('links.noBookings')}</p> : null}
            <ul className="list">
              {links.bookings.map((booking) => (
                <BookingItem key={booking.id} booking={booking} reload={reload} />
              ))}
            </ul>
          </div>
        </div>
      ) : null}
    </section>
  );
}
