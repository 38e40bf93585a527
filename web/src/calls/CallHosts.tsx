// The three call hosts the root mounts last: the call window, the incoming-call alert and the bar of
// a call running on another of my devices.
import './callScreens.css';

export { CallWindow } from './CallWindow';
export { IncomingCallDialog } from './IncomingCallDialog';
export { OtherDeviceCallBar } from './OtherDeviceCallBar';
