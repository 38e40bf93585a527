// The lines above the message rows: loading, reconnecting and failures with their retries, the late
// join, older history still to come, and an empty topic.
import type { ConversationState } from '../../core/store/state';
import { errorText, translate } from '../../frame/i18n';
import type { HistoryStatus } from './historyLoader';

interface ListLinesProps {
  window_: ConversationState;
  status: HistoryStatus;
  onRetry: () => void;
  unreadFailed: boolean;
  onRetryUnread: () => void;
  historyFromSeq: number;
  /** The name of the filter that shows nothing, or null. */
  emptyFilter: string | null;
}

export function ListLines({ window_, status, onRetry, unreadFailed, onRetryUnread, historyFromSeq, emptyFilter }: ListLinesProps) {
  const loading = window_.loading && !window_.loaded;
  return (
    <div className="conv-lines">
      {loading ? <p className="conv-line muted">{translate('common.loading')}</p> : null}
      {status.state === 'retrying' ? <p className="conv-line muted">{'⟳ '}{translate('chat.reconnecting')}</p> : null}
      {status.state === 'failed' && !window_.loaded ? (
        <p className="conv-line error">
          {status.error ? errorText(status.error) : translate('err.updating')}{' '}
          <button type="button" className="link-btn" onClick={onRetry}>
            {translate('chat.retry')}
          </button>
        </p>
      ) : null}
      {unreadFailed ? (
        <p className="conv-line error">
          {translate('chat.unreadLoadFailed')}{' '}
          <button type="button" className="link-btn" onClick={onRetryUnread}>
            {translate('chat.retryUnread')}
          </button>
        </p>
      ) : null}
      {window_.loaded && !window_.hasMore && historyFromSeq > 0 ? <p className="conv-line muted">{translate('chat.lateJoin')}</p> : null}
      {window_.loaded && window_.hasMore ? <p className="conv-line muted">{window_.loading ? translate('chat.loadingOlder') : '·'}</p> : null}
      {emptyFilter !== null ? <p className="conv-line muted">{translate('topic.empty', { name: emptyFilter })}</p> : null}
    </div>
  );
}
