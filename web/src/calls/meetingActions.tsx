export { openEventEditor } from './calendar/EventEditor';
