// The calendar's pieces on the harness page, as a conversation shows them: the card of an event.created
// message and the conversation's upcoming meetings, with the frame's dialog, menu and toast hosts.
import { EventCard, UpcomingEvents } from '../src/calls/calendar';
import { useClientStore } from '../src/core/store/clientStore';
import { mountWithHosts } from './mountWithHosts';

function Upcoming({ id }: { id: string }) {
  const conv = useClientStore((s) => s.data?.conversations.find((c) => c.id === id));
  return conv ? <UpcomingEvents conv={conv} /> : null;
}

/** Mounts one event's card (and, given a conversation, its upcoming list); answers the unmount. */
export function mountCalendar(options: { eventId?: string; creatorId?: string; upcomingIn?: string }): () => void {
  return mountWithHosts(
    'calendar-pieces',
    <>
      {options.eventId ? <EventCard eventId={options.eventId} creatorId={options.creatorId} /> : null}
      {options.upcomingIn ? <Upcoming id={options.upcomingIn} /> : null}
    </>,
  );
}
