import { useMemo, useState } from 'react';
import type { Conversation } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { currentLocale, translate } from '../frame/i18n';
import { ConversationAvatar, PersonAvatar, conversationTitle, directPeerId, personById, postableConversations } from '../frame/kit';
import { Modal } from '../frame/overlays';

const SHOWN = 60;

/** Chooses one of the conversations I can post in, by a part of its title. */
export function PickChatDialog({ title, onClose, onPick }: { title: string; onClose: () => void; onPick: (conversation: Conversation) => void }) {
  const data = useClientStore((s) => s.data);
  const [query, setQuery] = useState('');
  const rows = useMemo(() => {
    if (!data) return [];
    const locale = currentLocale();
    const wanted = query.trim().toLocaleLowerCase(locale);
    return postableConversations(data)
      .map((c) => ({ c, title: conversationTitle(data, c) }))
      .filter((row) => row.title.toLocaleLowerCase(locale).includes(wanted))
      .slice(0, SHOWN);
  }, [data, query]);
  if (!data) return null;
  return (
    <Modal title={title} onClose={onClose}>
      <input
        className="input"
        type="search"
        autoFocus
        value={query}
        placeholder={translate('calls.search')}
        aria-label={translate('calls.search')}
        onChange={(event) => setQuery(event.target.value)}
      />
      <ul className="list pick-chat-list">
        {rows.map(({ c, title: name }) => (
          <li key={c.id}>
            <button type="button" className="pick-chat-row" onClick={() => onPick(c)}>
              {c.kind === 'direct' ? <PersonAvatar person={personById(data, directPeerId(data, c))} size={28} /> : <ConversationAvatar c={c} size={28} fallback="#" />}
              <span className="grow">{name}</span>
              <span className="muted">
                {translate(c.kind === 'direct' ? 'calls.direct' : 'calls.group')} · {translate('calls.members', { n: c.memberIds?.length ?? 0 })}
              </span>
            </button>
          </li>
        ))}
      </ul>
    </Modal>
  );
}
