// The composer's microphone button: hold to record, slide left to cancel, slide up to lock; a click
// that no pointer made starts a locked recording. Every note asks whether AI may hear it before it goes.
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { errorText, formatMinutesSeconds, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import { MicDeniedError, MicUnavailableError, openMicrophone, startRecording, stopStream, vibrate, type FinishedRecording, type Recording } from './recording';
import { MAX_NOTE_MS, MIN_NOTE_MS, meterHeight, voiceFileName } from './voiceNotes';
import '../attachments.css';

type RecorderState = 'idle' | 'starting' | 'holding' | 'locked' | 'sending';

const CANCEL_LOOK_PX = 40;
const CANCEL_PX = 90;
const LOCK_PX = 60;

export interface VoiceRecorderProps {
  conversationId: string;
  onSent: () => void;
  viewOnce?: boolean;
}

function startFailureText(error: unknown): string {
  if (error instanceof MicUnavailableError) return translate('voice.micUnavailable');
  if (error instanceof MicDeniedError) return translate('voice.micDenied');
  return errorText(error);
}

function ConsentDialog({ recording, onDiscard, onSend }: { recording: FinishedRecording; onDiscard: () => void; onSend: (consent: boolean) => void }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    const made = URL.createObjectURL(recording.blob);
    setUrl(made);
    return () => URL.revokeObjectURL(made);
  }, [recording]);
  return (
    <Modal title={translate('ai.voiceTitle')} onClose={onDiscard}>
      {url ? <audio className="voice-review" controls src={url} /> : null}
      <p>{translate('ai.voiceDisclosure')}</p>
      <p className="small">{translate('ai.voiceChoice')}</p>
      <div className="modal-actions">
        <button type="button" className="btn" onClick={onDiscard}>
          {translate('voice.discard')}
        </button>
        <button type="button" className="btn" onClick={() => onSend(false)}>
          {translate('ai.sendWithout')}
        </button>
        <button type="button" className="btn primary" onClick={() => onSend(true)}>
          {translate('ai.allowSend')}
        </button>
      </div>
    </Modal>
  );
}

export function VoiceRecorder({ conversationId, onSent, viewOnce = false }: VoiceRecorderProps) {
  const [state, setStateValue] = useState<RecorderState>('idle');
  const [meter, setMeter] = useState<number[]>([]);
  const [elapsed, setElapsed] = useState(0);
  const [cancelLook, setCancelLook] = useState(false);
  const [review, setReview] = useState<FinishedRecording | null>(null);
  const stateRef = useRef<RecorderState>('idle');
  const token = useRef(0);
  const pressed = useRef(false);
  const fromPointer = useRef(false);
  const origin = useRef({ x: 0, y: 0 });
  const recording = useRef<Recording | null>(null);
  const mounted = useRef(true);

  const setState = useCallback((next: RecorderState) => {
    stateRef.current = next;
    if (mounted.current) setStateValue(next);
  }, []);
  const clearMeter = useCallback(() => {
    if (!mounted.current) return;
    setMeter([]);
    setElapsed(0);
    setCancelLook(false);
  }, []);

  const discard = useCallback(() => {
    const current = recording.current;
    recording.current = null;
    pressed.current = false;
    void current?.stop(false);
  }, []);

  const finish = useCallback(async () => {
    const current = recording.current;
    recording.current = null;
    pressed.current = false;
    token.current += 1;
    clearMeter();
    const done = current ? await current.stop(true) : null;
    setState('idle');
    if (!done) return;
    if (done.durationMs < MIN_NOTE_MS) {
      showToast(translate('voice.tooShort'));
      return;
    }
    vibrate(10);
    if (mounted.current) setReview(done);
  }, [clearMeter, setState]);

  const cancel = useCallback(
    (quiet = false) => {
      token.current += 1;
      discard();
      setState('idle');
      clearMeter();
      if (!quiet) showToast(translate('voice.cancelled'));
    },
    [clearMeter, discard, setState],
  );

  /** Opens the microphone for one press; false when the press ended before it was granted. */
  const begin = useCallback(
    async (press: number): Promise<boolean> => {
      const stream = await openMicrophone();
      if (press !== token.current || !pressed.current || !mounted.current) {
        stopStream(stream);
        return false;
      }
      recording.current = startRecording(stream, {
        onTick: (levels, ms) => {
          if (!mounted.current || press !== token.current) return;
          setMeter(levels);
          setElapsed(ms);
          if (ms >= MAX_NOTE_MS) {
            showToast(translate('voice.tooLong'));
            void finish();
          }
        },
      });
      return true;
    },
    [finish],
  );

  const startPress = useCallback(
    (locked: boolean) => {
      pressed.current = true;
      token.current += 1;
      const press = token.current;
      setState('starting');
      begin(press).then(
        (ok) => {
          if (press !== token.current) return;
          setState(ok ? (locked ? 'locked' : 'holding') : 'idle');
        },
        (error: unknown) => {
          // A refusal is told even when the button was already let go: the next press would meet it too.
          showToast(startFailureText(error));
          if (press !== token.current) return;
          pressed.current = false;
          discard();
          setState('idle');
        },
      );
    },
    [begin, discard, setState],
  );

  const onPointerDown = (event: ReactPointerEvent<HTMLButtonElement>) => {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    if (stateRef.current !== 'idle' || pressed.current) return;
    event.preventDefault();
    fromPointer.current = true;
    try {
      event.currentTarget.setPointerCapture(event.pointerId);
    } catch {
      // Without capture the release still arrives while the pointer stays on the button.
    }
    origin.current = { x: event.clientX, y: event.clientY };
    startPress(false);
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLButtonElement>) => {
    if (stateRef.current !== 'holding') return;
    const dx = event.clientX - origin.current.x;
    const dy = event.clientY - origin.current.y;
    if (dx < -CANCEL_PX) {
      cancel();
    } else if (dy < -LOCK_PX) {
      setState('locked');
      setCancelLook(false);
      vibrate(10);
    } else {
      setCancelLook(dx < -CANCEL_LOOK_PX);
    }
  };
  const onPointerUp = () => {
    if (!pressed.current) return;
    const now = stateRef.current;
    if (now === 'starting') {
      token.current += 1;
      discard();
      setState('idle');
      showToast(translate('voice.hold'));
    } else if (now === 'holding') {
      void finish();
    }
  };
  const onLostCapture = () => {
    if (pressed.current && stateRef.current !== 'locked' && stateRef.current !== 'idle') cancel();
  };
  const onClick = () => {
    if (fromPointer.current) {
      fromPointer.current = false;
      return;
    }
    if (stateRef.current === 'idle' && !pressed.current) startPress(true);
  };

  const send = async (note: FinishedRecording, aiConsent: boolean) => {
    setReview(null);
    setState('sending');
    try {
      const attachment = await clientStore.uploadAttachment(conversationId, note.blob, voiceFileName(note.blob.type), {
        durationMs: note.durationMs,
        waveform: note.waveform,
        aiConsent,
      });
      await clientStore.send(conversationId, '', null, null, { attachments: [attachment], ...(viewOnce ? { viewOnce: true } : {}) });
      onSent();
    } catch (error) {
      if (mounted.current) setReview(note);
      showToast(errorText(error));
    } finally {
      setState('idle');
    }
  };

  useEffect(() => {
    mounted.current = true;
    const onVisibility = () => {
      if (document.visibilityState === 'hidden' && stateRef.current !== 'idle' && stateRef.current !== 'sending') cancel();
    };
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      document.removeEventListener('visibilitychange', onVisibility);
      token.current += 1;
      discard();
      mounted.current = false;
    };
  }, [cancel, discard]);

  const recordingNow = state === 'holding' || state === 'locked';
  return (
    <div className={`voice-recorder is-${state}${cancelLook ? ' is-cancel-look' : ''}`}>
      {recordingNow ? (
        <div className="voice-live">
          <span className="voice-elapsed">{formatMinutesSeconds(elapsed)}</span>
          <span className="voice-meter" aria-hidden="true">
            {meter.map((level, i) => (
              <span key={i} style={{ height: `${meterHeight(level)}%` }} />
            ))}
          </span>
          {state === 'holding' ? <span className="voice-hint small">{`${translate('voice.slideCancel')} · ${translate('voice.slideLock')}`}</span> : null}
        </div>
      ) : null}
      {state === 'locked' ? (
        <>
          <button type="button" className="btn voice-discard" onClick={() => cancel()}>
            {translate('voice.discard')}
          </button>
          <button type="button" className="btn primary voice-send" onClick={() => void finish()}>
            {translate('voice.send')}
          </button>
        </>
      ) : null}
      <button
        type="button"
        className="icon-btn voice-mic"
        aria-label={translate(recordingNow ? 'voice.recording' : 'voice.hold')}
        title={translate(recordingNow ? 'voice.recording' : 'voice.hold')}
        disabled={state === 'sending' || state === 'locked'}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={() => pressed.current && cancel()}
        onLostPointerCapture={onLostCapture}
        onClick={onClick}
        onContextMenu={(event) => event.preventDefault()}
      >
        {state === 'starting' || state === 'sending' ? '…' : '🎤'}
      </button>
      {review ? <ConsentDialog recording={review} onDiscard={() => setReview(null)} onSend={(consent) => void send(review, consent)} /> : null}
    </div>
  );
}
