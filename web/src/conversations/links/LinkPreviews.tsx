// Previews of the web links of a message, as large cards or one-line compact ones, with the saved
// mark, the assistant's summary and a task made from the link.
import { useState, type MouseEvent, type ReactNode } from 'react';
import type { LinkPreview, Message } from '../../core/entities';
import type { LinkPreviewMode } from '../../core/store/messageRequests';
import { clientStore } from '../../core/store/clientStore';
import { useBlobUrl } from '../../files';
import { currentLanguage, errorText, translate } from '../../frame/i18n';
import { openOverlayFrom, showToast } from '../../frame/overlays';
import { formatPreviewDuration, hostOf, linkIcon, linkMetaLine, openableUrl, previewsOf, providerClass, serviceImagePath } from './linkRules';
import { markLinkSeen, toggleSavedLink, useSavedLinkState } from './savedLinks';
import './links.css';
import { loadNewIssueDialog } from '../../tasks';

/** A link that opens only web addresses, in a new window that learns nothing of this page. */
export function OutsideLink({ url, linkId, className, onOpen, children }: { url: string; linkId?: string | null; className?: string; onOpen?: () => void; children: ReactNode }) {
  const href = openableUrl(url);
  if (!href) return <span className={className}>{children}</span>;
  return (
    <a className={className} href={href} target="_blank" rel="noopener noreferrer nofollow" referrerPolicy="no-referrer" onClick={() => {
      markLinkSeen(linkId);
      onOpen?.();
    }}>
      {children}
    </a>
  );
}

/** The assistant's summary of a link, asked for on demand. */
export function LinkSummaryButton({ linkId }: { linkId: string }) {
  const [state, setState] = useState<'idle' | 'asking' | { summary: string; basis: string }>('idle');
  if (typeof state === 'object') {
    return (
      <div className="link-summary small">
        <b>✨ {translate(state.basis === 'article' ? 'link.fromArticle' : 'link.fromDescription')}</b> {state.summary}
      </div>
    );
  }
  return (
    <button type="button" className="link-btn small" disabled={state === 'asking'} onClick={() => {
      setState('asking');
      clientStore.summarizeLink(linkId, currentLanguage()).then(setState, (error: unknown) => {
        setState('idle');
        showToast(errorText(error));
      });
    }}>
      ✨ {translate(state === 'asking' ? 'link.summarizing' : 'link.summary')}
    </button>
  );
}

function SaveToggle({ linkId, large }: { linkId: string; large: boolean }) {
  const marks = useSavedLinkState(linkId);
  const saved = Boolean(marks.savedAt);
  const label = large ? translate(saved ? (marks.seenAt ? 'link.seen' : 'link.savedShort') : 'link.save') : translate(saved ? 'link.unsave' : 'link.save');
  return (
    <button
      type="button"
      className={`link-save${saved ? ' is-on' : ''}${large ? ' link-btn small' : ' icon-btn'}`}
      aria-pressed={saved}
      title={label}
      aria-label={large ? undefined : label}
      onClick={(event: MouseEvent) => {
        event.stopPropagation();
        void toggleSavedLink(linkId, !saved);
      }}
    >
      {large ? `🔖 ${label}` : '🔖'}
    </button>
  );
}

function PreviewImage({ path }: { path: string }) {
  const { url } = useBlobUrl(path);
  return url ? <img className="link-img" src={url} alt="" loading="lazy" draggable={false} /> : <span className="link-img is-loading" aria-hidden="true" />;
}

export interface LinkPreviewCardProps {
  p: LinkPreview;
  mode: Exclude<LinkPreviewMode, 'none'>;
  /** Makes a task from the link, named by its title (else its host). */
  onIssue?: (title: string) => void;
}

export function LinkPreviewCard({ p, mode, onIssue }: LinkPreviewCardProps) {
  const marks = useSavedLinkState(p.linkId);
  const title = p.title || hostOf(p.url);
  const meta = linkMetaLine(p);
  if (mode === 'compact') {
    return (
      <div className={`link-card is-compact ${providerClass(p)}${marks.seenAt ? ' is-seen' : ''}`} data-url={p.url}>
        <OutsideLink url={p.url} linkId={p.linkId} className="link-line">
          <span className="link-icon" aria-hidden="true">{linkIcon(p)}</span>
          <b className="link-title">{title}</b>
          {meta ? <span className="link-meta muted small">{meta}</span> : null}
        </OutsideLink>
        {p.linkId ? <SaveToggle linkId={p.linkId} large={false} /> : null}
      </div>
    );
  }
  const image = serviceImagePath(p.imageUrl);
  const duration = formatPreviewDuration(p.durationSec);
  const playable = p.kind === 'video' || p.kind === 'short';
  const classes = ['link-card', 'is-large', providerClass(p), image ? '' : 'no-img', p.kind === 'short' ? 'is-short' : '', marks.seenAt ? 'is-seen' : ''].filter(Boolean).join(' ');
  return (
    <div className={classes} data-url={p.url}>
      <OutsideLink url={p.url} linkId={p.linkId} className="link-body">
        {image ? (
          <span className="link-media">
            <PreviewImage path={image} />
            {playable ? <span className="link-play" aria-hidden="true">▶</span> : null}
            {duration ? <span className="link-duration small">{duration}</span> : null}
          </span>
        ) : null}
        <span className="link-text">
          <span className="link-meta muted small">
            <span className="link-icon" aria-hidden="true">{linkIcon(p)}</span> {meta}
          </span>
          <b className="link-title">{title}</b>
          {p.description ? <span className="link-desc small">{p.description}</span> : null}
        </span>
      </OutsideLink>
      {p.linkId ? (
        <div className="link-actions">
          <SaveToggle linkId={p.linkId} large />
          <LinkSummaryButton linkId={p.linkId} />
          {onIssue ? (
            <button type="button" className="link-btn small" onClick={() => onIssue(title)}>
              ◆ {translate('link.toIssue')}
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}

/** The previews under a message; several in a large chat show compact, and "none" shows nothing. */
export function LinkPreviews({ m, mode, onIssue }: { m: Pick<Message, 'linkPreview' | 'linkPreviews'>; mode: LinkPreviewMode; onIssue?: (title: string) => void }) {
  const previews = previewsOf(m);
  if (mode === 'none' || previews.length === 0) return null;
  const shown = previews.length > 1 ? 'compact' : mode;
  return (
    <div className="link-previews">
      {previews.map((p, i) => (
        <LinkPreviewCard key={p.linkId ?? `${i}:${p.url}`} p={p} mode={shown} onIssue={onIssue} />
      ))}
    </div>
  );
}

/** The previews of a message in its conversation, whose tasks start from the message. */
export function MessageLinkPreviews({ m, mode }: { m: Message; mode: LinkPreviewMode }) {
  if (!m.linkPreview && !m.linkPreviews?.length) return null;
  const onIssue = (title: string) =>
    void openOverlayFrom(
      () => loadNewIssueDialog(),
      (dialogs, close) => <dialogs.NewIssueDialog onClose={close} conversationId={m.conversationId} originMessageId={m.id} defaultTitle={title} />,
    );
  return <LinkPreviews m={m} mode={mode} onIssue={onIssue} />;
}
