// What other folders use of the calendar: the openers, the card, the lists and the event menu.
export { EventCard, type EventCardProps } from './EventCard';
export { EventComments, type EventCommentsProps } from './EventComments';
export type { EventEditorOptions } from './EventEditor';
export { openEventDetail, openEventEditor } from './eventOpeners';
export { EventRow, TodayEvents, UpcomingEvents } from './EventLists';
export { eventMenuItems } from './eventMenu';
export { eventColors, groupColorIndex, isAllDayEvent, isAllDaySpan, isWebAddress, zonedDateTime, zonedParts, zoneOffsetMs } from './eventRules';
export { downloadEventIcs, googleCalendarUrl, outlookCalendarUrl } from './outsideCalendars';
