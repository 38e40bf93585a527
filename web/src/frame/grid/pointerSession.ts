// Following one pointer from its press to its release, for the pane gestures and the track handles alike.

export interface PointerSessionHandlers {
  move: (event: PointerEvent) => void;
  up: (event: PointerEvent) => void;
  /** Escape, pointer cancel, window blur, loss of the capture or another pointer's press. */
  cancel: () => void;
}

export interface PointerSession {
  /** Makes the captor capture the pointer. */
  capture: () => void;
  /** Removes the listeners and releases the capture. */
  stop: () => void;
}

export function followPointer(pointerId: number, captor: HTMLElement, on: PointerSessionHandlers): PointerSession {
  const mine = (event: PointerEvent) => event.pointerId === pointerId;
  const move = (event: PointerEvent) => {
    if (mine(event)) on.move(event);
  };
  const up = (event: PointerEvent) => {
    if (mine(event)) on.up(event);
  };
  const cancelled = (event: PointerEvent) => {
    if (mine(event)) on.cancel();
  };
  const otherDown = (event: PointerEvent) => {
    if (!mine(event)) on.cancel();
  };
  // Only the captor's own loss counts: a touch's implicit capture moving to the captor also reports one.
  const lost = (event: PointerEvent) => {
    if (event.target === captor && mine(event)) on.cancel();
  };
  const key = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    on.cancel();
  };
  const blur = () => on.cancel();
  window.addEventListener('pointermove', move, true);
  window.addEventListener('pointerup', up, true);
  window.addEventListener('pointercancel', cancelled, true);
  window.addEventListener('pointerdown', otherDown, true);
  window.addEventListener('keydown', key, true);
  window.addEventListener('blur', blur);
  captor.addEventListener('lostpointercapture', lost);
  return {
    capture() {
      try {
        captor.setPointerCapture(pointerId);
      } catch {
        // The pointer may already be gone; its release or cancel still ends the session.
      }
    },
    stop() {
      window.removeEventListener('pointermove', move, true);
      window.removeEventListener('pointerup', up, true);
      window.removeEventListener('pointercancel', cancelled, true);
      window.removeEventListener('pointerdown', otherDown, true);
      window.removeEventListener('keydown', key, true);
      window.removeEventListener('blur', blur);
      captor.removeEventListener('lostpointercapture', lost);
      try {
        if (captor.hasPointerCapture(pointerId)) captor.releasePointerCapture(pointerId);
      } catch {
        // Nothing is captured any more.
      }
    },
  };
}
