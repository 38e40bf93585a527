// The calendar's pieces on the harness page, as a conversation shows them: the card of an event.created
// message and the conversation's upcoming meetings, with the frame's dialog, menu and toast hosts.
import { createRoot } from 'react-dom/client';
import { EventCard, UpcomingEvents } from '../src/calls/calendar';
import { useClientStore } from '../src/core/store/clientStore';
import { ContextMenuHost, OverlayHost, ToastHost } from '../src/frame/overlays';
import '../src/frame/styles/tokens.css';
import '../src/frame/styles/base.css';

function Upcoming({ id }: { id: string }) {
  const conv = useClientStore((s) => s.data?.conversations.find((c) => c.id === id));
  return conv ? <UpcomingEvents conv={conv} /> : null;
}

/** Mounts one event's card (and, given a conversation, its upcoming list); answers the unmount. */
export function mountCalendar(options: { eventId?: string; creatorId?: string; upcomingIn?: string }): () => void {
  const host = document.createElement('div');
  host.id = 'calendar-pieces';
  document.body.append(host);
  const root = createRoot(host);
  root.render(
    <>
      {options.eventId ? <EventCard eventId={options.eventId} creatorId={options.creatorId} /> : null}
      {options.upcomingIn ? <Upcoming id={options.upcomingIn} /> : null}
      <ContextMenuHost />
      <OverlayHost />
      <ToastHost />
    </>,
  );
  return () => {
    root.unmount();
    host.remove();
  };
}
