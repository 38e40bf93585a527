// One spoken request: the microphone opened, recorded in 250 ms slices until asked to stop or for 60 s,
// and handed over as one recording. A capture is used once.
import { pickRecorderType, recorderSliceMs, voiceInputMaxMs } from './assistantRules';

export interface VoiceCaptureEvents {
  /** The recording, with its type; not called after `release`. */
  onRecorded: (recording: Blob) => void;
  /** The microphone could not be opened: the text key to show. */
  onFailed: (textKey: 'ai.micDenied' | 'ai.micMissing') => void;
}

export class VoiceCapture {
  private stream: MediaStream | null = null;
  private recorder: MediaRecorder | null = null;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private stopAsked = false;
  private released = false;

  constructor(private readonly events: VoiceCaptureEvents) {}

  async start(): Promise<void> {
    let stream: MediaStream;
    try {
      stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    } catch (error) {
      const name = (error as { name?: unknown } | null)?.name;
      if (!this.released) this.events.onFailed(name === 'NotAllowedError' || name === 'SecurityError' ? 'ai.micDenied' : 'ai.micMissing');
      return;
    }
    this.stream = stream;
    // Closed while the browser asked: the microphone goes back at once.
    if (this.released) {
      this.releaseTracks();
      return;
    }
    const chosen = pickRecorderType();
    let recorder: MediaRecorder;
    try {
      recorder = chosen ? new MediaRecorder(stream, { mimeType: chosen }) : new MediaRecorder(stream);
    } catch {
      this.releaseTracks();
      this.events.onFailed('ai.micMissing');
      return;
    }
    this.recorder = recorder;
    const chunks: Blob[] = [];
    recorder.ondataavailable = (event) => {
      if (event.data.size > 0) chunks.push(event.data);
    };
    recorder.onstop = () => {
      this.releaseTracks();
      if (this.released) return;
      this.events.onRecorded(new Blob(chunks, { type: recorder.mimeType || chosen || 'audio/webm' }));
    };
    recorder.start(recorderSliceMs);
    this.timer = setTimeout(() => this.stop(), voiceInputMaxMs);
    if (this.stopAsked) this.stop();
  }

  /** Ends the recording, which is then handed over; asked while the microphone opens, it ends at once. */
  stop(): void {
    this.stopAsked = true;
    if (this.recorder && this.recorder.state !== 'inactive') this.recorder.stop();
  }

  /** Gives the microphone back and drops the recording. */
  release(): void {
    this.released = true;
    this.stop();
    this.releaseTracks();
  }

  private releaseTracks(): void {
    clearTimeout(this.timer);
    this.stream?.getTracks().forEach((t) => t.stop());
    this.stream = null;
  }
}
