// A voice note in a message: play and pause, a waveform to seek on, three speeds, the transcript the
// sender allowed, and the chain to the next note when this one ends.
import { useCallback, useEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import type { Attachment } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { errorText, formatMinutesSeconds, translate } from '../../frame/i18n';
import { copyText } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { acquireBlob, failureText, type BlobHold } from '../blobCache';
import { isHeard, markHeard, nextSpeed, playerBars } from './voiceNotes';
import '../attachments.css';

const PLAY_EVENT = 'voice:play';
const PAUSE_EVENT = 'voice:pause';

function dataUrlOf(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('unreadable'));
    reader.readAsDataURL(blob);
  });
}

function isNotSupported(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { name?: unknown }).name === 'NotSupportedError';
}

function Transcript({ a, onCreateIssue }: { a: Attachment; onCreateIssue?: (title: string) => void }) {
  const [open, setOpen] = useState(false);
  const [retrying, setRetrying] = useState(false);
  const transcript = a.transcript;
  if (!transcript) return null;
  if (transcript.status === 'pending') return <p className="voice-transcript small">{translate('voice.transcribing')}</p>;
  if (transcript.status === 'failed') {
    const retry = () => {
      if (!window.confirm(`${translate('ai.voiceDisclosure')}\n\n${translate('ai.retryChoice')}`)) return;
      setRetrying(true);
      clientStore
        .retryTranscription(a.id, true)
        .catch((error: unknown) => showToast(errorText(error)))
        .finally(() => setRetrying(false));
    };
    return (
      <p className="voice-transcript small">
        {translate('voice.failed')}{' '}
        <button type="button" className="link-btn voice-retry" disabled={retrying} onClick={retry}>
          {translate('voice.retry')}
        </button>
      </p>
    );
  }
  if (transcript.status !== 'done') return null;
  const text = transcript.text ?? '';
  return (
    <div className="voice-transcript small">
      {transcript.summary ? <p className="voice-summary">{`${translate('voice.summary')}: ${transcript.summary}`}</p> : null}
      {text ? (
        <>
          <button type="button" className="link-btn voice-toggle" aria-expanded={open} onClick={() => setOpen(!open)}>
            {translate(open ? 'voice.hideTranscript' : 'voice.showTranscript')}
          </button>
          {open ? (
            <p className="voice-text">
              {text}{' '}
              <button
                type="button"
                className="link-btn voice-copy"
                onClick={() => void copyText(text).then((ok) => ok && showToast(translate('voice.copied')))}
              >
                {translate('voice.copy')}
              </button>
            </p>
          ) : null}
        </>
      ) : null}
      {transcript.suggestedIssue && onCreateIssue ? (
        <button type="button" className="btn voice-issue" onClick={() => onCreateIssue(transcript.suggestedIssue!)}>
          {`◆ ${translate('voice.createIssue', { title: transcript.suggestedIssue })}`}
        </button>
      ) : null}
    </div>
  );
}

export default function VoiceNotePlayer({ a, onCreateIssue }: { a: Attachment; onCreateIssue?: (title: string) => void }) {
  const rootRef = useRef<HTMLDivElement>(null);
  const audioRef = useRef<HTMLAudioElement | null>(null);
  const holdRef = useRef<BlobHold | null>(null);
  const starting = useRef(false);
  const [playing, setPlaying] = useState(false);
  const [position, setPosition] = useState(0);
  const [speed, setSpeed] = useState(1);
  const [unheard, setUnheard] = useState(() => !isHeard(a.id));
  const speedRef = useRef(speed);
  speedRef.current = speed;

  const durationSec = () => {
    if (a.durationMs) return a.durationMs / 1000;
    const own = audioRef.current?.duration ?? 0;
    return Number.isFinite(own) ? own : 0;
  };

  const release = useCallback(() => {
    holdRef.current?.release();
    holdRef.current = null;
    const audio = audioRef.current;
    audioRef.current = null;
    if (audio) {
      audio.pause();
      audio.removeAttribute('src');
      audio.load();
    }
  }, []);

  const makeAudio = async (): Promise<HTMLAudioElement> => {
    const hold = acquireBlob(a.url ?? '');
    holdRef.current = hold;
    const audio = new Audio(await hold.url);
    audio.ontimeupdate = () => setPosition(audio.currentTime);
    audio.onplay = () => setPlaying(true);
    audio.onpause = () => setPlaying(false);
    audio.onended = () => {
      setPlaying(false);
      audio.currentTime = 0;
      setPosition(0);
      const notes = [...document.querySelectorAll('.voice-note')];
      const next = notes[notes.indexOf(rootRef.current!) + 1];
      next?.dispatchEvent(new CustomEvent(PLAY_EVENT));
    };
    audioRef.current = audio;
    return audio;
  };

  const play = async (automatic: boolean) => {
    if (starting.current) return;
    if (audioRef.current && !audioRef.current.paused && !automatic) {
      audioRef.current.pause();
      return;
    }
    starting.current = true;
    try {
      if (!a.url) throw new Error(translate('att.unavailable'));
      const audio = audioRef.current ?? (await makeAudio());
      for (const other of document.querySelectorAll('.voice-note.is-playing')) {
        if (other !== rootRef.current) other.dispatchEvent(new CustomEvent(PAUSE_EVENT));
      }
      audio.playbackRate = speedRef.current;
      try {
        await audio.play();
      } catch (error) {
        if (!isNotSupported(error)) throw error;
        // Some web views refuse blob addresses for audio; the same bytes as a data address play.
        const blob = await clientStore.fetchBlob(a.url);
        audio.src = await dataUrlOf(blob.type ? blob : new Blob([blob], { type: 'audio/mp4' }));
        audio.playbackRate = speedRef.current;
        await audio.play();
      }
      if (unheard) {
        markHeard(a.id);
        setUnheard(false);
      }
    } catch (error) {
      release();
      showToast(failureText(error));
    } finally {
      starting.current = false;
    }
  };
  const playRef = useRef(play);
  playRef.current = play;

  useEffect(() => {
    const root = rootRef.current!;
    const onPlay = () => void playRef.current(true);
    const onPause = () => audioRef.current?.pause();
    root.addEventListener(PLAY_EVENT, onPlay);
    root.addEventListener(PAUSE_EVENT, onPause);
    return () => {
      root.removeEventListener(PLAY_EVENT, onPlay);
      root.removeEventListener(PAUSE_EVENT, onPause);
      release();
    };
  }, [release]);

  const total = durationSec();
  const fraction = total > 0 ? Math.min(1, position / total) : 0;
  const seek = (to: number) => {
    const audio = audioRef.current;
    const clamped = Math.min(1, Math.max(0, to));
    if (!audio || total <= 0) return;
    audio.currentTime = clamped * total;
    setPosition(audio.currentTime);
  };
  const onWaveClick = (event: MouseEvent<HTMLDivElement>) => {
    const rect = event.currentTarget.getBoundingClientRect();
    if (rect.width > 0) seek((event.clientX - rect.left) / rect.width);
  };
  const onWaveKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'ArrowRight' && event.key !== 'ArrowLeft') return;
    event.preventDefault();
    seek(fraction + (event.key === 'ArrowRight' ? 0.05 : -0.05));
  };
  const changeSpeed = () => {
    const next = nextSpeed(speed);
    setSpeed(next);
    if (audioRef.current) audioRef.current.playbackRate = next;
  };

  const bars = playerBars(a.waveform);
  const shownMs = playing || position > 0 ? position * 1000 : (a.durationMs ?? 0);
  return (
    <div ref={rootRef} className={`voice-note${playing ? ' is-playing' : ''}${unheard ? ' is-unheard' : ''}`} data-attachment={a.id}>
      <div className="voice-row">
        <button type="button" className="icon-btn voice-play" aria-label={translate(playing ? 'voice.pause' : 'voice.play')} onClick={() => void play(false)}>
          {playing ? '⏸' : '▶'}
        </button>
        <div
          className="voice-wave"
          role="slider"
          tabIndex={0}
          aria-label={translate('voice.note')}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(fraction * 100)}
          onClick={onWaveClick}
          onKeyDown={onWaveKey}
        >
          {bars.map((value, i) => (
            <span key={i} className={i / bars.length <= fraction ? 'is-lit' : undefined} style={{ height: `${Math.max(12, value * 100)}%` }} />
          ))}
        </div>
        <span className="voice-time">{formatMinutesSeconds(shownMs)}</span>
        <button type="button" className="btn voice-speed" aria-label={translate('voice.speed')} onClick={changeSpeed}>
          {`${speed}×`}
        </button>
        {unheard ? <span className="voice-dot" role="img" aria-label={translate('voice.unheard')} /> : null}
      </div>
      <Transcript a={a} onCreateIssue={onCreateIssue} />
    </div>
  );
}
