// The message a side chat is about, shown above its history, with a way back to it in the parent.
import type { Conversation, Message } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { currentLocale, translate, useLanguage } from '../../frame/i18n';
import { personById } from '../../frame/kit';
import { navigate } from '../../frame/router';
import './threads.css';

/** The excerpt a side chat's first system message keeps of the message it is about. */
function startedExcerpt(messages: readonly Message[]): string {
  const first = messages.find((m) => m.kind === 'system');
  try {
    const fields = JSON.parse(first?.body ?? '') as { k?: string; excerpt?: unknown };
    return fields.k === 'side.started' && typeof fields.excerpt === 'string' ? fields.excerpt : '';
  } catch {
    return '';
  }
}

export function SideAnchorBlock({ conv, anchor, messages, onSeeAnchor }: { conv: Conversation; anchor: Message | null; messages: readonly Message[]; onSeeAnchor?: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const excerpt = anchor ? anchor.body : startedExcerpt(messages);
  if (!data || (!anchor && !excerpt)) return null;
  const see = onSeeAnchor ?? (() => navigate(`/c/${conv.parentId}${conv.parentMessageSeq ? `?m=${conv.parentMessageSeq}` : ''}`));
  const time = anchor ? new Date(anchor.createdAt).toLocaleTimeString(currentLocale(), { hour: '2-digit', minute: '2-digit' }) : null;
  return (
    <div className="side-anchor small">
      <div className="side-anchor-head">
        <span className="muted">{translate('side.anchor')}</span>
        {time ? <time className="muted">{time}</time> : null}
        {conv.parentId ? (
          <button type="button" className="link-btn" onClick={see}>
            {translate('side.seeInChat')}
          </button>
        ) : null}
      </div>
      <p className="side-anchor-body">
        {anchor ? <b>{personById(data, anchor.authorId)?.name ?? translate('chat.formerParticipant')}: </b> : null}
        {excerpt}
      </p>
    </div>
  );
}
