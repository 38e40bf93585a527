// The strip under a parent's header that counts its threads' unread messages and opens them.
import type { Conversation } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { effectiveUnread } from '../../frame/kit';
import { openContextMenu, showToast, type MenuItem } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { threadsOf, threadTitle } from './threads';
import './threads.css';

export function ThreadsButton({ conv }: { conv: Conversation }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const threads = threadsOf(data, conv.id).filter((c) => c.deriveKind !== 'side' && (effectiveUnread(c) > 0 || (c.unreadMentions ?? 0) > 0));
  if (threads.length === 0) return null;
  const total = threads.reduce((sum, c) => sum + effectiveUnread(c), 0);
  const mentions = threads.reduce((sum, c) => sum + (c.unreadMentions ?? 0), 0);
  const text =
    threads.length === 1 ? translate('tree.stripOne', { n: total, name: threadTitle(data, threads[0]) }) : translate('tree.strip', { n: total, k: threads.length });
  const open = (box: DOMRect) => {
    const items: MenuItem[] = threads.map((c) => ({
      label: threadTitle(data, c),
      icon: c.deriveKind === 'same' ? '💬' : '⑂',
      hint: `${effectiveUnread(c)}${(c.unreadMentions ?? 0) > 0 ? ' · @' : ''}`,
      onSelect: () => navigate(`/c/${c.id}`),
    }));
    items.push({ divider: true }, { label: translate('tree.markAll'), icon: '✓', onSelect: () => void clientStore.markTreeRead(conv.id).catch((failure: unknown) => showToast(errorText(failure))) });
    openContextMenu(box.left, box.bottom + 4, items);
  };
  return (
    <button type="button" className="threads-strip small" onClick={(event) => open(event.currentTarget.getBoundingClientRect())}>
      <span aria-hidden="true">⑂</span> {text}
      {mentions > 0 ? ` · @ ${mentions}` : ''}
      <span className="threads-see">{translate('sched.see')}</span>
    </button>
  );
}
