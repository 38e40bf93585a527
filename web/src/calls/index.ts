// What the other features may use of calls, meetings and the calendar.
export { EventRow, UpcomingEvents } from './calendar/EventLists';
export { EventCard } from './calendar/EventCard';
export { openEventDetail, openEventEditor } from './calendar/eventOpeners';
export { withEngine } from './callHooks';
export { ActiveCallBanner, CallButtons } from './ChatCallPieces';
export { InCallDot } from './InCallDot';
export { ProviderConnectionRow, confirmWithProof, goToConsent } from './MeetingConnections';
export { clearProviderProof, createProviderProof } from './providerProof';
export { loadCallSummaryDialog } from './loaders';
