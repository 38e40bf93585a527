// The mail panes of the grid and of the provider sidebar: one mailbox message read whole with its live
// reply, and the mailbox itself, whose messages open inside it or, from a wide sidebar, as grid panes.
import { useEffect, useRef, useState } from 'react';
import { setGridDragData, type GridDragPayload } from '../frame/grid/dragData';
import { openItemInPane } from '../frame/grid/gridItems';
import { usePaneMeta, useWideScreen } from '../frame/grid/hooks';
import { PaneHead } from '../frame/grid/PaneControls';
import { clearPaneFocus, paneGridState, setPaneMeta } from '../frame/grid/paneGridStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { currentPathname, navigate } from '../frame/router';
import { PaneLiveReply } from './LiveReply';
import type { MailboxMessage, MailDetail, MailProvider } from './mailboxTypes';
import { getMailCached, liveMailHtmlCached } from './mailCaches';
import { MailAccounts, useMailConnections } from './mailConnections';
import { MailBrowser } from './MailBrowser';
import { addressName } from './mailFormat';
import { MailFrame } from './MailFrame';
import { MailHeader } from './MailHeader';
import { MailPlainText } from './mailPieces';
import { MailAttachmentChips } from './MailPreview';
import { headFrame, inSidebar, isPaneLive, type HostFrame } from './paneFrames';
import { MailProviderIcon } from './ProviderIcons';
import { openMailShare } from './shareMailDialog';
import './mailPanes.css';

const subjectOf = (m: { subject?: string | null }) => m.subject || translate('mail.noSubject');

/** What a grid drop or a grid pane knows of a message before it is read. */
const mailPayload = (provider: MailProvider, m: MailboxMessage): GridDragPayload<'mail'> => ({ provider, id: m.id, subject: m.subject, from: addressName(m.from) });

/** The bar that carries the message elsewhere: dragged onto a chat or a slot, or brought through the dialog. */
function CarryBar({ provider, detail, preserveWorkspace }: { provider: MailProvider; detail: MailDetail; preserveWorkspace: boolean }) {
  return (
    <div
      className="row mail-carry"
      draggable
      title={translate('grid.carryMailHint')}
      onDragStart={(event) => setGridDragData(event, 'mail', mailPayload(provider, detail), subjectOf(detail))}
    >
      <span className="mail-carry-grip" aria-hidden="true">
        ⠿
      </span>
      <button type="button" className="btn small primary" onClick={() => openMailShare(provider, detail, !preserveWorkspace)}>
        {translate('mail.bring')}
      </button>
      <span className="small muted grow">{translate('grid.carryMailHint')}</span>
    </div>
  );
}

export interface MailPaneReaderProps {
  /** The grid pane whose title and sub the message names. */
  paneKey?: string;
  provider: MailProvider;
  id: string;
  /** Sharing leaves the page where it is. */
  preserveWorkspace?: boolean;
}

/** One mailbox message read whole; its answers count only while it is still the message shown. */
export function MailPaneReader({ paneKey, provider, id, preserveWorkspace = false }: MailPaneReaderProps) {
  useLanguage();
  const [detail, setDetail] = useState<MailDetail | null>(null);
  const [error, setError] = useState('');
  /** undefined while it loads, null when the mail has no design. */
  const [html, setHtml] = useState<string | null | undefined>(undefined);
  const [asText, setAsText] = useState(false);
  const paneRef = useRef(paneKey);
  paneRef.current = paneKey;

  useEffect(() => {
    let current = true;
    setDetail(null);
    setError('');
    setHtml(undefined);
    setAsText(false);
    getMailCached(provider, id).then(
      (mail) => {
        if (!current) return;
        setDetail(mail);
        const key = paneRef.current;
        if (key) setPaneMeta(key, { title: subjectOf(mail), sub: addressName(mail.from) });
      },
      (err: unknown) => current && setError(errorText(err)),
    );
    liveMailHtmlCached(provider, id).then(
      (text) => current && setHtml(text || null),
      () => current && setHtml(null),
    );
    return () => {
      current = false;
    };
  }, [provider, id]);

  if (error) return <p className="error mail-pane-error">{error}</p>;
  if (!detail) return <p className="muted">{translate('common.loading')}</p>;
  const design = html && !asText ? html : null;
  return (
    <article className="mail-pane-reader">
      <h2 className="mail-pane-subject">{subjectOf(detail)}</h2>
      <MailHeader from={detail.from} to={detail.to} cc={detail.cc} date={detail.date} provider={provider} />
      {design ? (
        <MailFrame html={design} />
      ) : html === undefined && !asText ? (
        <p className="muted">{translate('common.loading')}</p>
      ) : detail.body ? (
        <MailPlainText text={detail.body} />
      ) : (
        <p className="muted">{translate('mail.noBody')}</p>
      )}
      {html ? (
        <button type="button" className="link-btn small mail-view-toggle" onClick={() => setAsText(!asText)}>
          {translate(asText ? 'mail.asDesign' : 'mail.asText')}
        </button>
      ) : null}
      <MailAttachmentChips files={detail.attachments} />
      <PaneLiveReply provider={provider} id={id} m={detail} />
      <CarryBar provider={provider} detail={detail} preserveWorkspace={preserveWorkspace} />
    </article>
  );
}

/** The grid pane of one mailbox message, named by what the message says of itself. */
export function MailPane({ paneKey, provider, id, frame }: { paneKey: string; provider: MailProvider; id: string; frame: HostFrame }) {
  useLanguage();
  const meta = usePaneMeta()[paneKey];
  return (
    <div className={frame.active ? 'pane-typed mail-pane is-active' : 'pane-typed mail-pane'}>
      <PaneHead icon={<MailProviderIcon provider={provider} size={20} />} title={meta?.title || translate('mail.title')} sub={meta?.sub} frame={headFrame(frame)} />
      <div className="pane-scroll mail-pane-body">
        <MailPaneReader paneKey={paneKey} provider={provider} id={id} />
      </div>
    </div>
  );
}

/** True from the first moment the pane is live on: what it mounted meanwhile keeps its state. */
function useLiveOnce(frame: HostFrame): boolean {
  const live = isPaneLive(frame);
  const [seen, setSeen] = useState(live);
  useEffect(() => {
    if (live) setSeen(true);
  }, [live]);
  return seen || live;
}

function MailboxList({ sidebar, expanded, onOnly, onOpenInside }: { sidebar: boolean; expanded: boolean; onOnly: () => void; onOpenInside: (provider: MailProvider, m: MailboxMessage) => void }) {
  const { list, error, reload } = useMailConnections();
  const wide = useWideScreen();
  const open = (provider: MailProvider, m: MailboxMessage) => {
    if (!sidebar || !wide) {
      onOpenInside(provider, m);
      return;
    }
    const active = paneGridState().active;
    if (!openItemInPane({ kind: 'mail', ...mailPayload(provider, m) }, active, active)) return;
    clearPaneFocus();
    if (expanded) onOnly();
    if (currentPathname() !== '/cuadricula') navigate('/cuadricula');
  };
  if (error) return <p className="error">{error}</p>;
  if (list === null) return <p className="muted">{translate('common.loading')}</p>;
  if (!list.some((c) => c.status === 'active')) {
    return (
      <>
        <p className="mail-intro">{translate('mail.intro')}</p>
        <MailAccounts list={list} reload={reload} />
      </>
    );
  }
  return <MailBrowser connections={list} inPane pickLabel={translate('mail.bring')} onOpen={open} onPick={(provider, m) => openMailShare(provider, m, !sidebar)} />;
}

/** The mailbox as a pane; a message opened inside it covers the list, which stays mounted underneath. */
export function MailListPane({ frame }: { frame: HostFrame }) {
  useLanguage();
  const sidebar = inSidebar(frame);
  const [reading, setReading] = useState<{ provider: MailProvider; message: MailboxMessage } | null>(null);
  const started = useLiveOnce(frame);
  return (
    <div className={frame.active ? 'pane-typed mail-list-pane is-active' : 'pane-typed mail-list-pane'}>
      <PaneHead
        icon={<MailProviderIcon provider="google" size={20} />}
        title={translate('nav.mail')}
        sub={reading ? subjectOf(reading.message) : undefined}
        frame={headFrame(frame)}
      />
      <div className="pane-scroll mail-pane-body">
        {reading ? (
          <>
            <button type="button" className="link-btn mail-pane-back" onClick={() => setReading(null)}>
              {translate('grid.backInbox')}
            </button>
            <MailPaneReader provider={reading.provider} id={reading.message.id} preserveWorkspace={sidebar} />
          </>
        ) : null}
        <div hidden={reading !== null}>
          {started ? (
            <MailboxList
              sidebar={sidebar}
              expanded={frame.expanded === true}
              onOnly={frame.onOnly}
              onOpenInside={(provider, message) => setReading({ provider, message })}
            />
          ) : null}
        </div>
      </div>
    </div>
  );
}
