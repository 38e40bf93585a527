// The messages picked in the view, and what the selection bar and the message menu do with them.
import { useCallback, useMemo, useState } from 'react';
import type { Bootstrap, Message } from '../../core/entities';
import { translate } from '../../frame/i18n';
import type { MessageSelection } from '../messages/messageMenu';
import { copyWithToast, deleteSelection, selectionParts, selectionText } from '../messages/messageActions';
import { openForwardDialog } from '../share/openForwardDialog';
import { useEscape } from './viewKeys';

const noIds: ReadonlySet<string> = new Set();

export function useMessageSelection(data: Bootstrap, messages: readonly Message[]) {
  const me = data.me.id;
  const [selected, setSelected] = useState<ReadonlySet<string>>(noIds);
  const clearSelection = useCallback(() => setSelected(noIds), []);
  const toggleSelect = useCallback((m: Message) => {
    setSelected((now) => {
      const next = new Set(now);
      if (!next.delete(m.id)) next.add(m.id);
      return next;
    });
  }, []);
  const parts = useMemo(() => selectionParts(messages, selected, me), [messages, selected, me]);
  const selection: MessageSelection = {
    ids: selected,
    forwardable: parts.forwardable.length,
    deletable: parts.deletable.length,
    toggle: toggleSelect,
    clear: clearSelection,
    forward: () => openForwardDialog(parts.forwardable, clearSelection),
    copy: () => void copyWithToast(selectionText(data, parts.forwardable), translate('sel.copied', { n: parts.forwardable.length })),
    remove: () => {
      const others = messages.filter((m) => selected.has(m.id) && !m.deletedAt).length - parts.deletable.length;
      void deleteSelection(parts.deletable, others).then((ran) => ran && clearSelection());
    },
  };
  const hasSelection = selected.size > 0;
  // Escape clears a selection, unless a dialog or a menu takes it.
  useEscape(hasSelection, clearSelection);
  return { selected, hasSelection, clearSelection, toggleSelect, parts, selection };
}
