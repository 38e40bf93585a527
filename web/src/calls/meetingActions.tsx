export { openEventEditor } from './calendar/eventOpeners';
