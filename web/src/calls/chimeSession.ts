// The media session over the Amazon Chime SDK for the web. This module and the SDK form a chunk of
// their own that the engine loads on the first connect.
import {
  ConsoleLogger,
  DefaultActiveSpeakerPolicy,
  DefaultDeviceController,
  DefaultMeetingSession,
  LogLevel,
  MeetingSessionConfiguration,
  type VideoTileState,
} from 'amazon-chime-sdk-js';
import type { MediaDevice, MediaObserver, MediaSession, MediaTile, VolumeListener } from './mediaSession';

// The SDK reaches the page's global object by Node's name for it, when its code runs rather than
// when it loads, so naming it here, before any session exists, is early enough.
(globalThis as { global?: typeof globalThis }).global ??= globalThis;

const devicesOf = (list: MediaDeviceInfo[]): MediaDevice[] => list.map((d) => ({ deviceId: d.deviceId, label: d.label }));

function tileOf(tile: VideoTileState): MediaTile {
  return {
    tileId: tile.tileId,
    localTile: tile.localTile,
    isContent: tile.isContent,
    boundAttendeeId: tile.boundAttendeeId,
    boundExternalUserId: tile.boundExternalUserId,
    active: tile.active,
  };
}

export function openChimeSession(meeting: unknown, attendee: unknown): MediaSession {
  const logger = new ConsoleLogger('chime', LogLevel.WARN);
  const devices = new DefaultDeviceController(logger, { enableWebAudio: false });
  const session = new DefaultMeetingSession(new MeetingSessionConfiguration(meeting, attendee), logger, devices);
  const av = session.audioVideo;

  return {
    observe(observer: MediaObserver) {
      av.addObserver({
        audioVideoDidStart: () => observer.started(),
        audioVideoDidStop: () => observer.stopped(),
        videoTileDidUpdate: (tile) => observer.tileUpdated(tileOf(tile)),
        videoTileWasRemoved: (tileId) => observer.tileRemoved(tileId),
      });
      av.addContentShareObserver({
        contentShareDidStart: () => observer.contentShare(true),
        contentShareDidStop: () => observer.contentShare(false),
      });
      av.realtimeSubscribeToMuteAndUnmuteLocalAudio((muted) => observer.localMute(muted));
      av.realtimeSubscribeToAttendeeIdPresence((attendeeId, present, externalUserId) =>
        observer.presence(attendeeId, present, externalUserId ?? null),
      );
      av.subscribeToActiveSpeakerDetector(new DefaultActiveSpeakerPolicy(), (attendeeIds) => observer.activeSpeakers(attendeeIds));
    },
    listAudioInputs: async () => devicesOf(await av.listAudioInputDevices()),
    listAudioOutputs: async () => devicesOf(await av.listAudioOutputDevices()),
    listVideoInputs: async () => devicesOf(await av.listVideoInputDevices()),
    startAudioInput: async (deviceId) => {
      await av.startAudioInput(deviceId);
    },
    stopAudioInput: () => av.stopAudioInput(),
    chooseAudioOutput: (deviceId) => av.chooseAudioOutput(deviceId),
    bindAudioElement: (element) => av.bindAudioElement(element),
    subscribeVolume(attendeeId: string, listener: VolumeListener) {
      av.realtimeSubscribeToVolumeIndicator(attendeeId, (_id, _volume, muted) => listener(muted));
    },
    unsubscribeVolume: (attendeeId) => av.realtimeUnsubscribeFromVolumeIndicator(attendeeId),
    subscribeTranscripts(listener) {
      const transcripts = av.transcriptionController;
      if (!transcripts) return false;
      transcripts.subscribeToTranscriptEvent(listener);
      return true;
    },
    start: () => av.start(),
    stop: () => av.stop(),
    startVideoInput: async (deviceId) => {
      await av.startVideoInput(deviceId);
    },
    stopVideoInput: () => av.stopVideoInput(),
    startLocalVideoTile: () => {
      av.startLocalVideoTile();
    },
    stopLocalVideoTile: () => av.stopLocalVideoTile(),
    startScreenShare: async (framesPerSecond) => {
      await av.startContentShareFromScreenCapture(undefined, framesPerSecond);
    },
    stopScreenShare: () => av.stopContentShare(),
    bindVideoElement: (tileId, element) => av.bindVideoElement(tileId, element),
    mute: () => av.realtimeMuteLocalAudio(),
    unmute: () => {
      av.realtimeUnmuteLocalAudio();
    },
  };
}
