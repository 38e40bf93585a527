// The three call hosts the root mounts last. They show only while a call is live, ringing, or running
// on another device, which needs the call engine; until then there is nothing to show.
import { useEffect } from 'react';
import { isDesktop } from '../core/platform';
import { watchCallMini } from './callMiniWindow';

/** The call interface. */
export function CallWindow() {
  useEffect(() => (isDesktop ? watchCallMini() : undefined), []);
  return null;
}

/** The incoming-call dialog. */
export function IncomingCallDialog() {
  return null;
}

/** The bar shown while my call runs on another device. */
export function OtherDeviceCallBar() {
  return null;
}
