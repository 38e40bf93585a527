// The sandboxed reader of mail HTML. Nothing in the mail runs: the frame allows no scripts and no
// forms, and the page itself places image placeholders and measures the body to size the frame.
// The frame's document is the reader's small shell, parsed at once with its policy; the cleaned mail's
// nodes are then copied into its body, so that the mail is parsed only once, by the cleaning, and a long
// one is copied a slice a frame, each slice measured once it is laid out.
import { useCallback, useEffect, useRef, useState } from 'react';
import { translate, useLanguage } from '../frame/i18n';
import { isBrokenImage, measureBody, replaceWithPlaceholder, START_HEIGHT } from './mailFrameDocument';
import { cleanedMail, MAIL_FRAME_SANDBOX, MAIL_FRAME_SHELL } from './mailHtml';
import { mailCopy } from './mailSlices';
import './mailReader.css';

const BODY_CHANGES = 24;
const BODY_WATCH_MS = 2000;
/** About a screen of a plain newsletter, in characters of text; later slices aim at SLICE_MS a frame. */
const FIRST_SLICE = 6000;
const SLICE_MS = 8;
const MIN_SLICE = 2000;
const MAX_SLICE = 400_000;

/** The next slice's size from the last one's cost, so that each frame keeps about SLICE_MS of copying and layout. */
function nextSlice(budget: number, tookMs: number): number {
  return Math.min(MAX_SLICE, Math.max(MIN_SLICE, Math.round((budget * SLICE_MS) / Math.max(tookMs, 1))));
}

export interface MailFrameProps {
  html: string;
  maxHeight?: number;
}

export function MailFrame({ html, maxHeight }: MailFrameProps) {
  useLanguage();
  const frameRef = useRef<HTMLIFrameElement>(null);
  const [height, setHeight] = useState(START_HEIGHT);
  /** The document last filled, and with which mail; measures of any other document do nothing. */
  const shown = useRef<Document | null>(null);
  const shownHtml = useRef<string | null>(null);
  const pending = useRef<number | null>(null);
  const dropLoad = useRef<() => void>(() => {});

  const requestMeasure = useCallback(() => {
    if (pending.current !== null) return;
    pending.current = requestAnimationFrame(() => {
      pending.current = null;
      const doc = shown.current;
      if (doc && frameRef.current?.contentDocument === doc) setHeight(measureBody(doc));
    });
  }, []);

  useEffect(() => {
    const frame = frameRef.current;
    if (!frame) return;
    // Its height changes follow the measures themselves; only a new width reflows the mail.
    let width = -1;
    const resize = new ResizeObserver((entries) => {
      const next = entries[entries.length - 1]?.contentRect.width ?? width;
      if (next === width) return;
      width = next;
      requestMeasure();
    });
    resize.observe(frame);
    return () => {
      resize.disconnect();
      dropLoad.current();
      if (pending.current !== null) cancelAnimationFrame(pending.current);
      pending.current = null;
    };
  }, [requestMeasure]);

  /** Fills the shell's body with the cleaned mail a slice a frame, readying each slice's images and measuring it; then watches the body. */
  const fill = useCallback(
    (doc: Document, mail: string) => {
      if (doc === shown.current && mail === shownHtml.current) return;
      dropLoad.current();
      shown.current = doc;
      shownHtml.current = mail;
      doc.body.replaceChildren();
      const copy = mailCopy(cleanedMail(mail), doc.body);
      const unavailable = translate('mail.imageUnavailable');
      const detach: (() => void)[] = [];
      const ready = () => {
        for (const image of copy.readyImages()) {
          if (isBrokenImage(image)) {
            replaceWithPlaceholder(image, unavailable);
            continue;
          }
          const failed = () => {
            if (image.isConnected) replaceWithPlaceholder(image, unavailable);
            requestMeasure();
          };
          image.addEventListener('load', requestMeasure);
          image.addEventListener('error', failed);
          detach.push(() => {
            image.removeEventListener('load', requestMeasure);
            image.removeEventListener('error', failed);
          });
        }
      };
      let watch: MutationObserver | null = null;
      let timer: ReturnType<typeof setTimeout> | undefined;
      const watchBody = () => {
        let changes = 0;
        const observer = new MutationObserver(() => {
          changes += 1;
          requestMeasure();
          if (changes >= BODY_CHANGES) observer.disconnect();
        });
        observer.observe(doc.body, { childList: true, subtree: true, attributes: true, characterData: true });
        watch = observer;
        timer = setTimeout(() => observer.disconnect(), BODY_WATCH_MS);
      };
      let slice = 0;
      let budget = FIRST_SLICE;
      // The slice is measured at once: its layout is the frame's own, which the measure only brings forward.
      const next = () => {
        const started = performance.now();
        const done = copy.next(budget);
        ready();
        setHeight(measureBody(doc));
        if (done) {
          slice = 0;
          watchBody();
          return;
        }
        budget = nextSlice(budget, performance.now() - started);
        slice = requestAnimationFrame(next);
      };
      dropLoad.current = () => {
        if (slice) cancelAnimationFrame(slice);
        for (const undo of detach) undo();
        watch?.disconnect();
        clearTimeout(timer);
        dropLoad.current = () => {};
      };
      void doc.fonts?.ready.then(requestMeasure, () => {});
      next();
    },
    [requestMeasure],
  );

  /** The shell in the frame once parsed; null while the frame still holds its first, empty document. */
  const shell = () => {
    const doc = frameRef.current?.contentDocument;
    return doc?.URL === 'about:srcdoc' && doc.readyState !== 'loading' && doc.body ? doc : null;
  };

  // Another mail goes into the shell already there. A first one is cleaned at once, while the shell
  // is still being loaded, and waits for its load below.
  useEffect(() => {
    const doc = shell();
    if (doc) fill(doc, html);
    else cleanedMail(html);
  }, [html, fill]);

  // The shell holds nothing that loads, so its load follows its parse at once; a frame that loads it
  // again (moved in the page) gets the mail again.
  const onLoad = () => {
    const doc = shell();
    if (doc) fill(doc, html);
  };

  const shownHeight = maxHeight === undefined ? height : Math.min(height, maxHeight);
  return (
    <iframe
      ref={frameRef}
      className="mail-html"
      title={translate('mail.title')}
      sandbox={MAIL_FRAME_SANDBOX}
      referrerPolicy="no-referrer"
      srcDoc={MAIL_FRAME_SHELL}
      style={{ height: shownHeight }}
      onLoad={onLoad}
    />
  );
}
