// The call screens on the harness page: the root's three call hosts and a conversation's call buttons
// and banner, with the frame's dialog, menu and toast hosts, so the browser tests can drive them
// through the real engine and the scripted media session.
import { createRoot } from 'react-dom/client';
import { CallWindow, IncomingCallDialog, OtherDeviceCallBar } from '../src/calls/CallHosts';
import { ActiveCallBanner, CallButtons } from '../src/calls/ChatCallPieces';
import { noticeHandler } from '../src/core/notices';
import { useClientStore } from '../src/core/store/clientStore';
import { ContextMenuHost, OverlayHost, ToastHost } from '../src/frame/overlays';
import { installAudioUnlock, useDocumentTitle } from '../src/frame/notices';
import { initTheme } from '../src/frame/theme';
import { ringIncomingCall, stopRinging } from '../src/calls/ringing';
import { loadEngine } from '../src/calls/callHooks';
import type { CallTranscriptEvent } from '../src/calls/callTranscripts';
import GuestCall from '../src/calls/guest/GuestCallPage';
// The rooms' actions, as the quick actions and the links panel run them.
export { openNewRoomDialog, startInstantRoom } from '../src/calls/rooms';
// The recorder's sampling of the microphone, for the call history's benchmark.
export { browserDevices, countSample } from '../src/calls/audioSegments';
// The floating video's drawing, for the call panel's benchmark.
export { drawPipFrame } from '../src/calls/pipCanvas';
import '../src/frame/styles/tokens.css';
import '../src/frame/styles/base.css';

function ConversationPlace({ id }: { id: string }) {
  const conv = useClientStore((s) => s.data?.conversations.find((c) => c.id === id));
  if (!conv) return null;
  return (
    <div className="harness-conversation" data-conversation={id}>
      <CallButtons conv={conv} />
      <ActiveCallBanner conversationId={id} />
    </div>
  );
}

// The page title as the app keeps it, where a ringing call blinks.
function DocumentTitle() {
  useDocumentTitle();
  return null;
}

/** Mounts the screens; the call notices reach the ringing alert as the frame's dispatcher hands them on. */
export function mountCallScreens(conversationId?: string): void {
  noticeHandler.handler = (notice) => {
    if (notice.kind === 'callRinging') ringIncomingCall(notice.call, notice.callerName, notice.conversationTitle);
    if (notice.kind === 'callHandled') stopRinging(notice.callId);
    // As the frame's dispatcher: the service's transcript events go to the live call's captions.
    if (notice.kind === 'callTranscript') void loadEngine().then((engine) => engine.onCallTranscriptEvent(notice.event as unknown as CallTranscriptEvent));
  };
  // As at the app's start: the first gesture unlocks the page's sounds, and the theme follows the system's.
  installAudioUnlock();
  initTheme();
  const host = document.createElement('div');
  host.id = 'call-screens';
  document.body.append(host);
  createRoot(host).render(
    <>
      {conversationId ? <ConversationPlace id={conversationId} /> : null}
      <ContextMenuHost />
      <OverlayHost />
      <ToastHost />
      <CallWindow />
      <IncomingCallDialog />
      <OtherDeviceCallBar />
      <DocumentTitle />
    </>,
  );
}

/** Mounts the guest page of a call link or a room as the router shows it, with the toast host. */
export function mountGuestCall(target: { token?: string; room?: string }): void {
  const host = document.createElement('div');
  host.id = 'guest-call';
  document.body.append(host);
  createRoot(host).render(
    <>
      <GuestCall token={target.token} room={target.room} />
      <ToastHost />
    </>,
  );
}
