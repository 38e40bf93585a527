import { useEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import type { Attachment } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { aspectRatio } from './attachmentKinds';
import { failureText, saveLink, useBlobUrl } from './blobCache';
import { formatBytes } from '../frame/kit';
import { formatDuration } from './formatDuration';
import { useNearViewport } from './nearViewport';
import { cachedPlayUrl } from './playUrl';

let playing: HTMLVideoElement | null = null;

/** Makes a video the page's only playing one. */
function claimVideoPlayback(video: HTMLVideoElement): void {
  if (playing && playing !== video && !playing.paused) playing.pause();
  playing = video;
}

async function downloadVideo(a: Attachment): Promise<void> {
  try {
    // A download address is made for one use: it is never cached.
    const { url } = await clientStore.videoPlayUrl(a.id, true);
    saveLink(url, a.name, 'noopener');
  } catch (error) {
    showToast(failureText(error));
  }
}

/** One video: a poster that starts playback from a short-lived play address. */
export function VideoCard({ a }: { a: Attachment }) {
  const language = useLanguage();
  const cardRef = useRef<HTMLDivElement>(null);
  const videoRef = useRef<HTMLVideoElement>(null);
  const near = useNearViewport(cardRef);
  const poster = useBlobUrl(near && a.thumbUrl ? a.thumbUrl : null).url;
  const [active, setActive] = useState(false);
  const [failed, setFailed] = useState(false);
  const refreshed = useRef(false);
  const ratio = aspectRatio(a, 16 / 9, 9 / 16, 16 / 9);
  const duration = formatDuration(a.durationMs);

  const start = () => {
    refreshed.current = false;
    // The element exists before the click returns, and playback is asked for inside the gesture:
    // a browser that allows playback only from a user gesture then lets the later play() through.
    flushSync(() => {
      setFailed(false);
      setActive(true);
    });
    void videoRef.current?.play().catch(() => {});
    cachedPlayUrl(a.id).then(
      (url) => {
        const video = videoRef.current;
        if (!video) return;
        video.src = url;
        void video.play().catch(() => {});
      },
      (error: unknown) => {
        setActive(false);
        showToast(failureText(error));
      },
    );
  };

  useEffect(() => {
    const video = videoRef.current;
    if (!active || !video) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.every((entry) => !entry.isIntersecting) && !video.paused) video.pause();
      },
      { threshold: 0.15 },
    );
    observer.observe(video);
    return () => {
      observer.disconnect();
      video.pause();
      if (playing === video) playing = null;
      // Without a source and a reload the element keeps the stream open.
      video.removeAttribute('src');
      video.load();
    };
  }, [active]);

  const onError = () => {
    const video = videoRef.current;
    if (!video || !video.getAttribute('src')) return;
    if (refreshed.current) {
      setFailed(true);
      return;
    }
    refreshed.current = true;
    const position = video.currentTime;
    cachedPlayUrl(a.id, true).then(
      (url) => {
        video.addEventListener(
          'loadedmetadata',
          () => {
            video.currentTime = position;
            void video.play().catch(() => {});
          },
          { once: true },
        );
        video.src = url;
      },
      () => setFailed(true),
    );
  };

  const label = `${translate('att.play')}: ${a.name}${duration ? ` (${duration})` : ''}`;
  return (
    <div ref={cardRef} className={`video-card${ratio < 1 ? ' portrait' : ''}`} style={{ aspectRatio: String(ratio) }}>
      {active ? (
        <>
          <video
            ref={videoRef}
            controls
            controlsList="nodownload"
            preload="metadata"
            playsInline
            onPlay={(event) => claimVideoPlayback(event.currentTarget)}
            onError={onError}
            onLoadedData={() => (refreshed.current = false)}
          />
          {failed ? <div className="video-failed">{translate('att.unavailable')}</div> : null}
        </>
      ) : (
        <button type="button" className="video-start" aria-label={label} onClick={start}>
          {poster ? <img src={poster} alt="" /> : <span className="video-icon">🎬</span>}
          <span className="video-play" aria-hidden="true">
            ▶
          </span>
          <span className="video-line small">{[duration, formatBytes(a.sizeBytes ?? 0, language)].filter(Boolean).join(' · ')}</span>
        </button>
      )}
      <button type="button" className="icon-btn video-download" aria-label={translate('att.download')} title={translate('att.download')} onClick={() => void downloadVideo(a)}>
        ⤓
      </button>
    </div>
  );
}
