// Everything the user signed, newest first and grouped by day, with each record's detail and the
// saved signatures in a second tab.
import { useEffect, useRef, useState } from 'react';
import type { Attachment } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { ScreenPage } from '../../frame/screens/ScreenPage';
import Sign from '../signing/Sign';
import { MySignatures } from './MySignatures';
import { Seal } from './Seal';
import '../signing/signing.css';
import './signed.css';
import { copyText, sessionGuard } from '../../frame/kit';

export interface SigningRecord {
  id: string;
  ref: string;
  documentName: string;
  signedAt: string;
  signerName: string;
  requestedByName?: string | null;
  conversationName?: string | null;
  conversationId?: string | null;
  marks: number;
  signatureMarks: number;
  pagesMarked: number;
  pages: number;
  stamp: boolean;
  certificate: boolean;
  signedSha256: string;
  originalSha256: string;
  attachment: Attachment | null;
}

export const PAGE_SIZE = 30;
export const SEARCH_DELAY_MS = 250;

const dateOf = (iso: string) => new Date(iso);

export function dayText(iso: string): string {
  return dateOf(iso).toLocaleDateString(currentLocale(), { weekday: 'long', month: 'long', day: 'numeric', year: 'numeric' });
}

const timeText = (iso: string) => dateOf(iso).toLocaleTimeString(currentLocale(), { hour: '2-digit', minute: '2-digit' });
const longText = (iso: string) => dateOf(iso).toLocaleString(currentLocale(), { dateStyle: 'long', timeStyle: 'medium' });

/** Records in runs of one day text each, in the order given. */
export function byDay(records: readonly SigningRecord[]): { day: string; records: SigningRecord[] }[] {
  const sections: { day: string; records: SigningRecord[] }[] = [];
  for (const record of records) {
    const day = dayText(record.signedAt);
    const last = sections[sections.length - 1];
    if (last && last.day === day) last.records.push(record);
    else sections.push({ day, records: [record] });
  }
  return sections;
}

function whereLine(r: SigningRecord): string {
  const parts = [r.requestedByName ? translate('signed.requestedBy', { name: r.requestedByName }) : null, r.conversationName ?? null].filter(Boolean);
  return parts.length ? parts.join(' · ') : translate('signed.byMe');
}

export function Fingerprint({ label, value }: { label: string; value: string }) {
  return (
    <div className="signed-field">
      <span className="small muted">{label}</span>
      <button
        type="button"
        className="signed-hash"
        title={translate('common.copy')}
        onClick={() => void copyText(value).then((copied) => showToast(translate(copied ? 'common.copied' : 'chat.couldNotCopy')))}
      >
        <code>{value}</code>
      </button>
    </div>
  );
}

function SigningDetail({ r, onClose, onView }: { r: SigningRecord; onClose: () => void; onView: (a: Attachment) => void }) {
  const extras = [r.stamp ? translate('sign.stamp') : null, r.certificate ? translate('sign.certificate') : null].filter(Boolean).join(' · ') || '—';
  const field = (label: string, value: string) => (
    <div className="signed-field">
      <span className="small muted">{label}</span>
      <span>{value}</span>
    </div>
  );
  return (
    <Modal title={translate('signed.detailTitle')} onClose={onClose}>
      <div className="signed-detail-head row">
        <Seal refCode={r.ref} size={92} />
        <div>
          <strong>{r.documentName}</strong>
          <div className="small">{longText(r.signedAt)}</div>
          <div className="small">
            {translate('signed.ref')} <code>{r.ref}</code>
          </div>
        </div>
      </div>
      {field(translate('signed.signedByLabel'), r.signerName)}
      {r.requestedByName ? field(translate('signed.requestedByLabel'), r.requestedByName) : null}
      {r.conversationName ? field(translate('signed.where'), r.conversationName) : null}
      {field(translate('signed.marksLabel'), translate('signed.marksLong', { n: r.marks, s: r.signatureMarks, p: r.pagesMarked, total: r.pages }))}
      {field(translate('signed.extras'), extras)}
      <Fingerprint label={translate('signed.hashSigned')} value={r.signedSha256} />
      <Fingerprint label={translate('signed.hashOriginal')} value={r.originalSha256} />
      {r.attachment ? null : <p className="signed-no-access">{`⚠️ ${translate('signed.noAccess')}`}</p>}
      <div className="row end">
        {r.conversationId ? (
          <button
            type="button"
            className="btn"
            onClick={() => {
              onClose();
              navigate(`/c/${r.conversationId}`);
            }}
          >
            {translate('signed.goChat')}
          </button>
        ) : null}
        <button type="button" className="btn primary signed-view" disabled={!r.attachment} onClick={() => r.attachment && onView(r.attachment)}>
          {translate('signed.view')}
        </button>
      </div>
    </Modal>
  );
}

function Row({ r, onOpen }: { r: SigningRecord; onOpen: () => void }) {
  return (
    <button type="button" className="signed-row" onClick={onOpen}>
      <Seal refCode={r.ref} size={48} />
      <span className="signed-row-text">
        <span className="signed-row-name">{r.documentName}</span>
        <span className="small muted">{whereLine(r)}</span>
        <span className="small muted">
          {[timeText(r.signedAt), translate('signed.marks', { n: r.signatureMarks, p: r.pagesMarked, total: r.pages }), r.ref].join(' · ')}
        </span>
      </span>
    </button>
  );
}

function asRecords(list: unknown[]): SigningRecord[] {
  return list.filter((r): r is SigningRecord => Boolean(r && typeof r === 'object' && typeof (r as SigningRecord).id === 'string'));
}

/** The signed list: searched 250 ms after the last key (at once when cleared), paged by cursor. */
function SignedDocs({ onTotal }: { onTotal: (n: number | null) => void }) {
  const [q, setQ] = useState('');
  const [records, setRecords] = useState<SigningRecord[] | null>(null);
  const [cursor, setCursor] = useState<string | null>(null);
  const [loadingMore, setLoadingMore] = useState(false);
  const [open, setOpen] = useState<SigningRecord | null>(null);
  const [viewing, setViewing] = useState<Attachment | null>(null);
  const asked = useRef(0);

  useEffect(() => {
    const mine = ++asked.current;
    const sameSession = sessionGuard();
    const current = () => mine === asked.current && sameSession();
    const run = () =>
      clientStore.listSignings({ q, limit: PAGE_SIZE }).then(
        (page) => {
          if (!current()) return;
          setRecords(asRecords(page.signings));
          setCursor(page.nextBefore ?? null);
          onTotal(page.total);
        },
        (error: unknown) => {
          if (!current()) return;
          showToast(errorText(error));
          setRecords([]);
          setCursor(null);
        },
      );
    if (!q.trim()) {
      void run();
      return;
    }
    const timer = setTimeout(() => void run(), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [q, onTotal]);

  const more = async () => {
    if (!cursor) return;
    setLoadingMore(true);
    const mine = asked.current;
    const sameSession = sessionGuard();
    try {
      const page = await clientStore.listSignings({ q, before: cursor, limit: PAGE_SIZE });
      if (mine !== asked.current || !sameSession()) return;
      setRecords((list) => [...(list ?? []), ...asRecords(page.signings)]);
      setCursor(page.nextBefore ?? null);
    } catch (error) {
      if (sameSession()) showToast(errorText(error));
    } finally {
      setLoadingMore(false);
    }
  };

  return (
    <div className="signed-docs">
      <input className="input signed-search" type="search" value={q} placeholder={translate('signed.search')} aria-label={translate('signed.search')} onChange={(e) => setQ(e.target.value)} />
      {records === null ? <p className="muted">{translate('common.loading')}</p> : null}
      {records && records.length === 0 ? (
        <div className="signed-empty">
          <Seal refCode="········" size={64} />
          {q.trim() ? (
            <p>{translate('signed.noResults')}</p>
          ) : (
            <>
              <p>{translate('signed.empty')}</p>
              <p className="small muted">{translate('signed.emptyHint')}</p>
            </>
          )}
        </div>
      ) : null}
      {records
        ? byDay(records).map((section) => (
            <section key={section.day} className="signed-day">
              <h2 className="signed-day-title">{section.day}</h2>
              {section.records.map((r) => (
                <Row key={r.id} r={r} onOpen={() => setOpen(r)} />
              ))}
            </section>
          ))
        : null}
      {cursor ? (
        <button type="button" className="btn signed-more" disabled={loadingMore} onClick={() => void more()}>
          {loadingMore ? translate('common.loading') : translate('signed.more')}
        </button>
      ) : null}
      {open && !viewing ? <SigningDetail r={open} onClose={() => setOpen(null)} onView={setViewing} /> : null}
      {viewing ? <Sign a={viewing} onClose={() => setViewing(null)} /> : null}
    </div>
  );
}

/** The page of signed documents. */
export default function SignedScreen() {
  const [tab, setTab] = useState<'docs' | 'mine'>('docs');
  const [total, setTotal] = useState<number | null>(null);
  return (
    <ScreenPage title={translate('signed.title')}>
      <div className="signed-page">
        <p className="muted">{translate('signed.intro')}</p>
        <div className="sig-tabs" role="tablist">
          <button type="button" role="tab" aria-selected={tab === 'docs'} className={`sig-tab${tab === 'docs' ? ' on' : ''}`} onClick={() => setTab('docs')}>
            {translate('signed.tabDocs')}
            {total !== null ? ` · ${total}` : ''}
          </button>
          <button type="button" role="tab" aria-selected={tab === 'mine'} className={`sig-tab${tab === 'mine' ? ' on' : ''}`} onClick={() => setTab('mine')}>
            {translate('signed.tabMine')}
          </button>
        </div>
        {tab === 'docs' ? <SignedDocs onTotal={setTotal} /> : <MySignatures />}
      </div>
    </ScreenPage>
  );
}
