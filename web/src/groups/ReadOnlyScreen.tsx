import { useEffect, useRef, useState } from 'react';
import { cutCodeUnits } from '../core/helpers';
import type { Message } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLocale, errorText, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, personById } from '../frame/kit';
import { getQueryParam } from '../frame/router';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { MessageBody } from '../conversations';
import './trace.css';

const TITLE_UNITS = 120;

interface Page {
  messages: Message[];
  hasMore: boolean;
  loading: boolean;
  error: unknown;
}

const empty: Page = { messages: [], hasMore: false, loading: true, error: null };

/** A group seen by an organization's administrator who is not in it: its messages, and nothing to act on. */
export function ReadOnlyScreen({ id }: { id: string }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [page, setPage] = useState<Page>(empty);
  // The name comes from the link: shown as text only, and no longer than a title. Without one, a
  // group the directory knows keeps its own name.
  const known = data?.conversations.find((c) => c.id === id);
  const title = cutCodeUnits(getQueryParam('n') ?? '', TITLE_UNITS) || (known && data ? conversationTitle(data, known) : '') || translate('chat.aConversation');
  const shownId = useRef(id);
  shownId.current = id;

  const load = (before?: number) => {
    setPage((p) => ({ ...p, loading: true, error: null }));
    // An answer for a group left meanwhile is dropped.
    const asked = id;
    clientStore.readOnlyMessages(id, before).then(
      (answer) => {
        if (shownId.current !== asked) return;
        setPage((p) => ({ messages: before === undefined ? answer.messages : [...answer.messages, ...p.messages], hasMore: answer.hasMore, loading: false, error: null }));
      },
      (error: unknown) => {
        if (shownId.current === asked) setPage((p) => ({ ...p, loading: false, error }));
      },
    );
  };

  useEffect(() => {
    setPage(empty);
    load();
    // A new id starts the list afresh; `load` reads only the id.
  }, [id]);

  const shown = page.messages.filter((m) => m.kind !== 'system');
  const timeFormat = new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
  return (
    <ScreenPage title={title}>
      <div className="row">
        <button type="button" className="btn small ghost readonly-back" onClick={() => history.back()}>
          {'‹ '}
          {translate('common.back')}
        </button>
      </div>
      <p className="readonly-banner small" role="note">
        {translate('over.banner')}
      </p>
      {page.hasMore ? (
        <button type="button" className="link-btn readonly-older" disabled={page.loading} onClick={() => load(page.messages[0]?.seq)}>
          {translate('over.older')}
        </button>
      ) : null}
      {page.loading && page.messages.length === 0 ? <p className="muted">{translate('common.loading')}</p> : null}
      {page.error ? <p className="error readonly-error">{errorText(page.error)}</p> : null}
      {!page.loading && !page.error && shown.length === 0 ? <p className="empty">{translate('over.noMessages')}</p> : null}
      {data
        ? shown.map((m) => (
            <article key={m.id} className="card readonly-message" data-seq={m.seq}>
              <span className="muted small">{`${personById(data, m.authorId)?.name ?? (m.authorId === data.me.id ? data.me.name : translate('common.participant'))} · ${timeFormat.format(new Date(m.createdAt))}`}</span>
              {m.deletedAt ? <i>{translate('chat.deleted')}</i> : <MessageBody d={data} body={m.body ?? ''} mentions={m.mentions} />}
              {m.attachments && m.attachments.length > 0 ? <span className="small">{`📎 ${m.attachments.map((a) => a.name).join(', ')}`}</span> : null}
            </article>
          ))
        : null}
    </ScreenPage>
  );
}
