// Opens another chat beside the current one in the grid: the most recent chats not already shown.
import { useState } from 'react';
import type { Bootstrap } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { useOpenPanes } from '../../frame/grid/hooks';
import { openPane } from '../../frame/grid/paneGridStore';
import { maxGridPanes, splitTasksPane } from '../../frame/grid/paneKeys';
import { translate } from '../../frame/i18n';
import { ConversationAvatar, conversationTitle, directPeerId, lastActivityAt, PersonAvatar, personById } from '../../frame/kit';
import { Modal, showToast } from '../../frame/overlays';

const MAX_CHOICES = 80;

/** The chats to offer: neither the active one nor one open in the grid, matching the search, newest first. */
export function pickPaneChoices(data: Bootstrap, activeId: string, open: readonly string[], query: string) {
  const wanted = query.trim().toLowerCase();
  return data.conversations
    .filter((c) => c.id !== activeId && !open.includes(c.id))
    .map((c) => ({ c, title: conversationTitle(data, c), at: lastActivityAt(c) }))
    .filter((x) => !wanted || x.title.toLowerCase().includes(wanted))
    .sort((a, b) => (a.at < b.at ? 1 : a.at > b.at ? -1 : 0))
    .slice(0, MAX_CHOICES);
}

export function PickPaneDialog({ activeId, onClose }: { activeId: string; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const open = useOpenPanes();
  const [query, setQuery] = useState('');
  const full = splitTasksPane(open).main.length >= maxGridPanes;
  const choices = data ? pickPaneChoices(data, activeId, open, query) : [];
  const pick = (id: string) => {
    if (openPane(id, activeId) === 'blocked') {
      showToast(translate('grid.allPinned'));
      return;
    }
    onClose();
  };
  return (
    <Modal title={translate('split.pickTitle')} onClose={onClose}>
      <p className="muted">{translate(full ? 'split.pickFull' : 'split.pickHelp')}</p>
      <input
        className="input"
        type="search"
        autoFocus
        placeholder={translate('split.pickSearch')}
        aria-label={translate('split.pickSearch')}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      <ul className="list split-pick-list">
        {data
          ? choices.map(({ c, title }) => {
              const peer = c.kind === 'direct' ? personById(data, directPeerId(data, c)) : null;
              return (
                <li key={c.id}>
                  <button type="button" className="btn ghost split-pick row" data-conversation={c.id} title={translate(full ? 'split.openReplace' : 'split.open')} onClick={() => pick(c.id)}>
                    {peer ? <PersonAvatar person={peer} size={22} /> : <ConversationAvatar c={c} size={22} fallback="#" />}
                    <span className="ellipsis">{title}</span>
                  </button>
                </li>
              );
            })
          : null}
      </ul>
    </Modal>
  );
}
