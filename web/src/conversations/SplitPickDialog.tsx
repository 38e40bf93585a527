import { useState } from 'react';
import { useClientStore } from '../core/store/clientStore';
import { openPane } from '../frame/grid/paneGridStore';
import { maxGridPanes, splitTasksPane } from '../frame/grid/paneKeys';
import { useOpenPanes } from '../frame/grid/hooks';
import { translate } from '../frame/i18n';
import { compareConversations, conversationTitle, foldText } from '../frame/kit';
import { Modal, openOverlay, showToast } from '../frame/overlays';

/** Picks a conversation to open in a pane beside the one shown. */
function SplitPickDialog({ current, onClose }: { current: string; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const open = useOpenPanes();
  const [query, setQuery] = useState('');
  const full = splitTasksPane(open).main.length >= maxGridPanes;
  const wanted = foldText(query.trim());
  const choices = data
    ? [...data.conversations]
        .filter((c) => c.id !== current && !open.includes(c.id))
        .sort(compareConversations)
        .map((c) => ({ id: c.id, title: conversationTitle(data, c) }))
        .filter((c) => !wanted || foldText(c.title).includes(wanted))
    : [];
  const pick = (id: string) => {
    if (openPane(id, current) === 'blocked') {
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
        {choices.map((c) => (
          <li key={c.id}>
            <button type="button" className="btn ghost split-pick" data-conversation={c.id} title={translate(full ? 'split.openReplace' : 'split.open')} onClick={() => pick(c.id)}>
              {c.title}
            </button>
          </li>
        ))}
      </ul>
    </Modal>
  );
}

export function openSplitPicker(current: string): void {
  openOverlay((close) => <SplitPickDialog current={current} onClose={close} />);
}
