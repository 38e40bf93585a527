// The call's floating window: inside the desktop shell the small always-on-top window, else the
// browser's document picture-in-picture window, else video picture-in-picture of a tile or of a
// drawn video. One kind only, the first the page has.
import { useCallback, useEffect, useRef, useState } from 'react';
import { isDesktop } from '../core/platform';
import { formatMinutesSeconds } from '../frame/i18n';
import { callParticipantIds, elapsedSeconds } from './callScreenRules';
import type { LiveCall } from './liveCallState';
import { pipCanvasVideo, type PipCanvasVideo } from './pipCanvas';

interface DocumentPip {
  requestWindow(options: { width: number; height: number }): Promise<Window>;
}

declare global {
  interface Window {
    documentPictureInPicture?: DocumentPip;
  }
}

export type PipKind = 'mini' | 'document' | 'video';

export function pipKind(): PipKind | null {
  if (isDesktop) return 'mini';
  if (window.documentPictureInPicture) return 'document';
  if (document.pictureInPictureEnabled) return 'video';
  return null;
}

const logPip = (error: unknown) => console.warn('[pip]', error);

/** Every style sheet of the page, as its rules or, when they cannot be read, as a link to it. */
function copyStyles(target: Document): void {
  for (const sheet of [...document.styleSheets]) {
    try {
      const style = target.createElement('style');
      style.textContent = [...sheet.cssRules].map((rule) => rule.cssText).join('\n');
      target.head.append(style);
    } catch {
      if (!sheet.href) continue;
      const link = target.createElement('link');
      link.rel = 'stylesheet';
      link.href = sheet.href;
      target.head.append(link);
    }
  }
}

/** The first video with a picture: shared screens, then remote cameras, then any tile. */
function videoWithPicture(dock: HTMLElement | null): HTMLVideoElement | null {
  if (!dock) return null;
  const has = (v: HTMLVideoElement) => v.readyState >= 2 && v.videoWidth > 0;
  for (const selector of ['.call-tile.is-screen video', '.call-cell:not(.is-local) video', 'video']) {
    const found = [...dock.querySelectorAll<HTMLVideoElement>(selector)].find(has);
    if (found) return found;
  }
  return null;
}

export interface CallPip {
  kind: PipKind | null;
  /** The document window the panel is rendered into while it is open. */
  pipWindow: Window | null;
  mini: boolean;
  open: boolean;
  toggle(): void;
  close(): void;
}

export function useCallPip(v: LiveCall | null, dock: HTMLElement | null, nameOf: (id: string) => string): CallPip {
  const [pipWindow, setPipWindow] = useState<Window | null>(null);
  const [mini, setMini] = useState(false);
  const [videoOpen, setVideoOpen] = useState(false);
  const canvasRef = useRef<PipCanvasVideo | null>(null);
  const liveRef = useRef(v);
  liveRef.current = v;
  const nameRef = useRef(nameOf);
  nameRef.current = nameOf;
  const kind = pipKind();
  const ended = !v || v.phase === 'ended';

  const close = useCallback(() => {
    setMini((was) => {
      if (was) void import('../frame/desktop').then((d) => d.setCallMini(false)).catch(logPip);
      return false;
    });
    setPipWindow((w) => {
      w?.close();
      return null;
    });
    if (document.pictureInPictureElement) void document.exitPictureInPicture().catch(logPip);
    canvasRef.current?.stop();
    canvasRef.current = null;
    setVideoOpen(false);
  }, []);

  const openDocument = useCallback(async () => {
    const w = await window.documentPictureInPicture!.requestWindow({ width: 420, height: 360 });
    copyStyles(w.document);
    w.document.documentElement.className = document.documentElement.className;
    const theme = document.documentElement.dataset.theme;
    if (theme) w.document.documentElement.dataset.theme = theme;
    w.document.title = 'tolmur';
    w.document.body.className = 'call-pip-body';
    w.addEventListener('pagehide', () => setPipWindow((old) => (old === w ? null : old)));
    setPipWindow(w);
  }, []);

  const openVideo = useCallback(async () => {
    let video = videoWithPicture(dock);
    if (!video) {
      const drawn = pipCanvasVideo(() => {
        const live = liveRef.current;
        const ids = live ? callParticipantIds(live.call) : [];
        return {
          elapsed: formatMinutesSeconds(elapsedSeconds(live?.call.startedAt, Date.now()) * 1000),
          muted: !!live?.muted,
          people: ids.map((id) => ({ name: nameRef.current(id), speaking: !!live?.speaking.includes(id) })),
        };
      });
      canvasRef.current = drawn;
      video = drawn.video;
      await video.play();
    }
    video.addEventListener(
      'leavepictureinpicture',
      () => {
        canvasRef.current?.stop();
        canvasRef.current = null;
        setVideoOpen(false);
      },
      { once: true },
    );
    await video.requestPictureInPicture();
    setVideoOpen(true);
  }, [dock]);

  const openPip = useCallback(async () => {
    if (kind === 'mini') {
      const desktop = await import('../frame/desktop');
      await desktop.setCallMini(true);
      setMini(true);
    } else if (kind === 'document') await openDocument();
    else if (kind === 'video') await openVideo();
  }, [kind, openDocument, openVideo]);

  const open = mini || !!pipWindow || videoOpen;
  const toggle = useCallback(() => {
    if (open) close();
    else openPip().catch((error: unknown) => {
      canvasRef.current?.stop();
      canvasRef.current = null;
      logPip(error);
    });
  }, [open, close, openPip]);

  useEffect(() => {
    if (ended) close();
  }, [ended, close]);

  // Automatic picture-in-picture: the browser may open the document window when the tab is left.
  const live = v?.phase === 'live';
  useEffect(() => {
    if (kind !== 'document' || !live || !('mediaSession' in navigator)) return;
    const handler = () => void openDocument().catch(logPip);
    try {
      navigator.mediaSession.setActionHandler('enterpictureinpicture' as MediaSessionAction, handler);
    } catch {
      return;
    }
    return () => {
      try {
        navigator.mediaSession.setActionHandler('enterpictureinpicture' as MediaSessionAction, null);
      } catch {
        // The browser never took the handler.
      }
    };
  }, [kind, live, openDocument]);

  return { kind, pipWindow, mini, open, toggle, close };
}
