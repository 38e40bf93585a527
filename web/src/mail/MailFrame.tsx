// The sandboxed reader of mail HTML. Nothing in the mail runs: the frame allows no scripts and no
// forms, and the page itself places image placeholders and measures the body to size the frame.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { translate, useLanguage } from '../frame/i18n';
import { isBrokenImage, measureBody, replaceWithPlaceholder, START_HEIGHT } from './mailFrameDocument';
import { MAIL_FRAME_SANDBOX, mailFrameSource } from './mailHtml';
import './mailReader.css';

const BODY_CHANGES = 24;
const BODY_WATCH_MS = 2000;

export interface MailFrameProps {
  html: string;
  maxHeight?: number;
}

export function MailFrame({ html, maxHeight }: MailFrameProps) {
  useLanguage();
  const frameRef = useRef<HTMLIFrameElement>(null);
  const [height, setHeight] = useState(START_HEIGHT);
  const source = useMemo(() => mailFrameSource(html), [html]);
  /** The document the last load prepared; measures of any other one do nothing. */
  const shown = useRef<Document | null>(null);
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

  /** Readies a newly shown document: placeholders, image listeners, the body watch and a first measure. */
  const prepare = useCallback(
    (doc: Document) => {
      dropLoad.current();
      shown.current = doc;
      const unavailable = translate('mail.imageUnavailable');
      const detach: (() => void)[] = [];
      for (const image of Array.from(doc.images)) {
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
      let changes = 0;
      const watch = new MutationObserver(() => {
        changes += 1;
        requestMeasure();
        if (changes >= BODY_CHANGES) watch.disconnect();
      });
      watch.observe(doc.body, { childList: true, subtree: true, attributes: true, characterData: true });
      const timer = setTimeout(() => watch.disconnect(), BODY_WATCH_MS);
      dropLoad.current = () => {
        for (const undo of detach) undo();
        watch.disconnect();
        clearTimeout(timer);
        dropLoad.current = () => {};
      };
      void doc.fonts?.ready.then(requestMeasure, () => {});
      requestMeasure();
    },
    [requestMeasure],
  );

  // The document's load waits for every remote picture; it is readied as soon as it is parsed, and
  // the pictures still on their way are measured or replaced as they end.
  useEffect(() => {
    const frame = frameRef.current;
    if (!frame) return;
    // A new source replaces the document shown so far; until it does, that one is still in the frame.
    const previous = shown.current;
    let polling = 0;
    let parsed: Document | null = null;
    const ready = () => {
      if (parsed && parsed.body && parsed !== shown.current && frame.contentDocument === parsed) prepare(parsed);
    };
    const look = () => {
      const doc = frame.contentDocument;
      if (!doc || doc.URL !== 'about:srcdoc' || doc === previous) {
        polling = requestAnimationFrame(look);
        return;
      }
      parsed = doc;
      if (doc.readyState === 'loading') doc.addEventListener('DOMContentLoaded', ready, { once: true });
      else ready();
    };
    polling = requestAnimationFrame(look);
    return () => {
      cancelAnimationFrame(polling);
      parsed?.removeEventListener('DOMContentLoaded', ready);
    };
  }, [source, prepare]);

  const onLoad = () => {
    const doc = frameRef.current?.contentDocument;
    if (!doc?.body) return;
    if (doc === shown.current) requestMeasure();
    else prepare(doc);
  };

  const shownHeight = maxHeight === undefined ? height : Math.min(height, maxHeight);
  return (
    <iframe
      ref={frameRef}
      className="mail-html"
      title={translate('mail.title')}
      sandbox={MAIL_FRAME_SANDBOX}
      referrerPolicy="no-referrer"
      srcDoc={source}
      style={{ height: shownHeight }}
      onLoad={onLoad}
    />
  );
}
