// The tag a forwarded message or a private reply carries in its row.
import type { Bootstrap, Message } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';
import { navigate } from '../../frame/router';
import { messageStamp } from '../messages/messageActions';
import { authorOf } from './forwardAuthor';

/** The line above a forwarded message or a private reply: where it came from, and when. */
export function ForwardedTag({ d, m }: { d: Bootstrap; m: Message }) {
  const f = m.forwarded;
  if (!f) return null;
  const from = f.fromConversationId ? d.conversations.find((c) => c.id === f.fromConversationId) : undefined;
  if (f.messageId) {
    const excerpt = f.excerpt ?? '';
    const text = m.authorId === d.me.id ? translate('preply.you', { excerpt }) : translate('preply.other', { name: authorOf(d, m) ?? '', excerpt });
    return (
      <div className="fwd-tag src-private small muted">
        {'✉ '}
        {text}
        {from ? (
          <>
            {' '}
            {translate('preply.in', { name: conversationTitle(d, from) })}{' '}
            <button type="button" className="link-btn" onClick={() => navigate(`/c/${from.id}${f.messageSeq ? `?m=${f.messageSeq}` : ''}`)}>
              {translate('preply.open')}
            </button>
          </>
        ) : null}
      </div>
    );
  }
  const source = translate(`src.${f.source}`);
  const what = from ? translate('fwd.fromConv', { name: conversationTitle(d, from) }) : f.author ? translate('fwd.fromBy', { source, author: f.author }) : translate('fwd.from', { source });
  const when = f.sentAt ? ` · ${f.sentAt.includes('T') ? messageStamp(f.sentAt) : f.sentAt}` : '';
  return <div className={`fwd-tag src-${f.source} small muted`}>{`↪ ${what}${when}`}</div>;
}
