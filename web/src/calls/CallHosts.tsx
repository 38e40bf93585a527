// The three call hosts the root mounts last: the call window, the incoming-call alert and the bar of
// a call running on another of my devices.
import { lazy, Suspense, useEffect, useState } from 'react';
import { isDesktop } from '../core/platform';
import { useCurrentCall } from './callHooks';
import { watchCallMini } from './callMiniWindow';
import './callScreens.css';

export { IncomingCallDialog } from './IncomingCallDialog';
export { OtherDeviceCallBar } from './OtherDeviceCallBar';

const CallDock = lazy(() => import('./CallWindow').then((module) => ({ default: module.CallWindow })));

/**
 * The call window, loaded with the page's first call and kept from then on, so that the end of a call
 * is seen by the window that showed it. The desktop's mini window is watched from the start: a window
 * closed while the first call's screens still load must still become the mini window.
 */
export function CallWindow() {
  const live = useCurrentCall() !== null;
  useEffect(() => (isDesktop ? watchCallMini() : undefined), []);
  const [loaded, setLoaded] = useState(live);
  if (live && !loaded) setLoaded(true);
  if (!loaded) return null;
  return (
    <Suspense fallback={null}>
      <CallDock />
    </Suspense>
  );
}
