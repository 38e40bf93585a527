import { useEffect, useState, type FormEvent, type KeyboardEvent } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { useWideScreen } from '../frame/grid/hooks';
import { maxGridPanes } from '../frame/grid/paneKeys';
import { PaneControls } from '../frame/grid/PaneControls';
import type { PaneFrame } from '../frame/grid/paneFrame';
import { errorText, translate } from '../frame/i18n';
import { conversationTitle, personById } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { openSplitPicker } from './SplitPickDialog';
import './conversation.css';

const noMessages: never[] = [];

/** The view of one conversation: its head, its messages and outbox, and the composer. */
export function ConversationScreen({ id, pane }: { id: string; search: string; pane?: PaneFrame }) {
  const data = useClientStore((s) => s.data);
  const messages = useClientStore((s) => s.conversations[id]?.messages ?? noMessages);
  const pending = useClientStore((s) => s.pending);
  const wide = useWideScreen();
  const [text, setText] = useState('');
  const conversation = data?.conversations.find((c) => c.id === id);
  const title = conversation && data ? conversationTitle(data, conversation) : id;

  useEffect(() => {
    clientStore.openConversation(id).catch(() => {});
  }, [id]);

  const shownIds = new Set(messages.map((m) => m.clientMessageId).filter(Boolean));
  const outbox = pending.filter((item) => item.conversationId === id && !shownIds.has(item.clientMessageId));

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    if (!text.trim()) return;
    const body = text;
    setText('');
    clientStore.send(id, body).catch((error: unknown) => {
      setText(body);
      showToast(errorText(error));
    });
  };
  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) submit(event);
  };

  return (
    <div className="conv">
      <div className="conv-main">
        <header className="conv-head">
          <button
            type="button"
            className="icon-btn conv-back only-mobile"
            aria-label={translate('common.back')}
            title={translate('common.back')}
            onClick={() => navigate(conversation?.kind === 'direct' || conversation?.kind === 'multi' ? '/dms' : '/grupos')}
          >
            ‹
          </button>
          <h1 className="conv-title ellipsis">{title}</h1>
          {wide && (!pane || pane.count < maxGridPanes) ? (
            <button type="button" className="btn small ghost conv-split-add" title={translate('split.add')} aria-label={translate('split.add')} onClick={() => openSplitPicker(id)}>
              {'⊞ '}
              <span className="conv-split-label">{translate('split.add')}</span>
            </button>
          ) : null}
          {pane ? <PaneControls frame={pane} /> : null}
        </header>
        <ol className="conv-messages">
          {messages.map((m) => (
            <li key={m.id} className="conv-message" data-seq={m.seq}>
              <b>{(data && m.authorId ? personById(data, m.authorId)?.name : null) ?? ''}</b> <span>{m.body}</span>
            </li>
          ))}
          {outbox.map((item) => (
            <li key={item.clientMessageId} className={`conv-message ${item.status === 'failed' ? 'failed' : 'pending'}`}>
              <span className="small muted">{translate(item.status === 'failed' ? 'chat.notSent' : 'chat.sending')}</span> <span>{item.body}</span>
              {item.status === 'failed' ? (
                <>
                  {item.error ? <span className="error">{item.error}</span> : null}
                  <button type="button" className="link-btn" onClick={() => void clientStore.retry(item.clientMessageId)}>
                    {translate('chat.retry')}
                  </button>
                  <button type="button" className="link-btn muted" onClick={() => void clientStore.discard(item.clientMessageId)}>
                    {translate('chat.discard')}
                  </button>
                </>
              ) : null}
            </li>
          ))}
        </ol>
        <form className="composer" onSubmit={submit}>
          <textarea
            rows={2}
            value={text}
            enterKeyHint="send"
            placeholder={translate('chat.placeholder', { name: title })}
            aria-label={translate('chat.placeholder', { name: title })}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onKey}
          />
          <button type="submit" className="btn primary" disabled={!text.trim()}>
            {translate('chat.send')}
          </button>
        </form>
      </div>
    </div>
  );
}
