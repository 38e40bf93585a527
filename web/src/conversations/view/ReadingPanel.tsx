// The links gathered from marked WhatsApp chats, to read one by one or through the assistant's digest.
import { useCallback, useEffect, useState } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, translate } from '../../frame/i18n';
import { showToast } from '../../frame/overlays';
import { OutsideLink } from '../links/LinkPreviews';
import { sessionGuard } from '../../frame/kit';

interface ReadingItem {
  id: string;
  url: string;
  title?: string | null;
  from?: string | null;
  chat?: string | null;
  host: string;
  sharedAt: string;
}

interface Digest {
  digest: string;
  items: { id: string; url: string; title?: string | null; from?: string | null; summary?: string | null }[];
  remaining: number;
}

const sharedDay = (iso: string) => {
  const at = new Date(iso);
  return Number.isNaN(at.getTime()) ? '' : at.toLocaleDateString(currentLocale(), { day: 'numeric', month: 'short' });
};

export function ReadingPanel({ onChanged }: { onChanged?: () => void }) {
  const [items, setItems] = useState<ReadingItem[]>([]);
  const [digest, setDigest] = useState<Digest | null>(null);
  const [working, setWorking] = useState(false);

  const reload = useCallback(() => {
    const sameSession = sessionGuard();
    clientStore.readingList('pending', 'whatsapp').then(
      (answer) => sameSession() && setItems(answer.items as ReadingItem[]),
      () => sameSession() && setItems([]),
    );
  }, []);
  useEffect(reload, [reload]);

  const markRead = (ids: string[]) => {
    clientStore.setReadingSeen(ids, true).then(reload, (error: unknown) => showToast(errorText(error)));
  };
  const askDigest = () => {
    setWorking(true);
    clientStore.readingDigest({}).then(
      (answer) => {
        setWorking(false);
        setDigest(answer as unknown as Digest);
        reload();
        onChanged?.();
      },
      (error: unknown) => {
        setWorking(false);
        showToast(errorText(error));
      },
    );
  };
  if (items.length === 0 && !digest) {
    return (
      <section className="reading-panel">
        <h3>📚 {translate('reading.title')}</h3>
        <p className="muted small">{translate('reading.empty')}</p>
      </section>
    );
  }
  const summed = digest?.items.filter((i) => i.summary) ?? [];
  return (
    <section className="reading-panel">
      <div className="row reading-head">
        <h3 className="grow">📚 {translate('reading.title')}</h3>
        <button type="button" className="btn small reading-digest-btn" disabled={working} onClick={askDigest}>
          {working ? translate('reading.working') : `✨ ${translate('reading.digest')}`}
        </button>
        {items.length > 0 ? (
          <button type="button" className="btn small reading-mark-all" onClick={() => markRead(items.map((i) => i.id))}>
            {translate('reading.markAll')}
          </button>
        ) : null}
      </div>
      <p className="muted small">{translate('reading.hint')}</p>
      {digest ? (
        <div className="reading-digest-box">
          <p className="reading-digest">{digest.digest}</p>
          {summed.length > 0 ? (
            <details>
              <summary>{translate('reading.each', { n: summed.length })}</summary>
              <ul>
                {summed.map((i) => (
                  <li key={i.id}>
                    <OutsideLink url={i.url}>{i.title || i.url}</OutsideLink>
                    {i.from ? ` · ${i.from}` : ''}
                    <div className="small">{i.summary}</div>
                  </li>
                ))}
              </ul>
            </details>
          ) : null}
          <p className="small muted">{digest.remaining > 0 ? translate('reading.remaining', { n: digest.remaining }) : translate('reading.allRead')}</p>
          <div className="row">
            {digest.remaining > 0 ? (
              <button type="button" className="link-btn small" disabled={working} onClick={askDigest}>
                {translate('reading.more')}
              </button>
            ) : null}
            <button type="button" className="link-btn small" onClick={() => setDigest(null)}>
              {translate('common.close')}
            </button>
          </div>
        </div>
      ) : null}
      <ul className="reading-items">
        {items.map((i) => (
          <li key={i.id} className="reading-item" data-reading={i.id}>
            <OutsideLink url={i.url} onOpen={() => markRead([i.id])}>{i.title || i.url}</OutsideLink>
            <span className="small muted"> · {i.from || i.chat || i.host} · {sharedDay(i.sharedAt)}</span>{' '}
            <button type="button" className="icon-btn" title={translate('reading.markOne')} aria-label={translate('reading.markOne')} onClick={() => markRead([i.id])}>
              ✓
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
