// The chips under a message that grew branches: one per thread, and one for all its side chats.
import type { MouseEvent } from 'react';
import type { Bootstrap, Conversation } from '../../core/entities';
import { attachmentSummaryText, translate } from '../../frame/i18n';
import { personById, PersonAvatar, firstName } from '../../frame/kit';
import { openContextMenu } from '../../frame/overlays';
import { threadTitle } from './threads';
import './threads.css';

const AVATARS = 3;

/** Replies after the branch's first message. */
const repliesOf = (c: Conversation) => Math.max(0, (c.lastMessageSeq ?? 0) - 1);

function Avatars({ d, ids }: { d: Bootstrap; ids: readonly string[] }) {
  const shown = [...new Set(ids)].filter((id) => id !== d.me.id).slice(0, AVATARS);
  return (
    <span className="branch-avatars" style={{ width: shown.length ? 20 + (shown.length - 1) * 11 : 0 }}>
      {shown.map((id, i) => (
        <span key={id} className="branch-avatar" style={{ left: i * 11 }}>
          <PersonAvatar person={personById(d, id)} size={20} />
        </span>
      ))}
    </span>
  );
}

/** The author's first name (or "You") and the text of the branch's last human message. */
function lastLine(d: Bootstrap, c: Conversation, withAttachments: boolean): string | null {
  const last = c.lastHumanPreview;
  if (!last) return null;
  const who = last.authorId === d.me.id ? translate('common.youShort') : firstName(personById(d, last.authorId)?.name);
  const attachments = withAttachments && last.attachments ? attachmentSummaryText(last.attachments) : '';
  const text = [attachments, last.body].filter(Boolean).join(' · ');
  return text ? `${who}: ${text}` : null;
}

export function ThreadChips({ d, threads, onOpen }: { d: Bootstrap; threads: readonly Conversation[]; onOpen: (c: Conversation) => void }) {
  if (threads.length === 0) return null;
  return (
    <div className="branch-chips">
      {threads.map((c) => {
        const replies = repliesOf(c);
        const label = c.returnedAt
          ? `✓ ${threadTitle(d, c)}`
          : replies > 0
            ? translate(replies === 1 ? 'bar.replyOne' : 'bar.repliesN', { n: replies })
            : threadTitle(d, c);
        const line = lastLine(d, c, false);
        return (
          <button key={c.id} type="button" className="branch-chip thread-chip" data-branch={c.id} onClick={() => onOpen(c)}>
            <Avatars d={d} ids={c.memberIds ?? []} />
            <span className="branch-label">{'💬 '}{label}</span>
            {line ? <span className="branch-last small muted ellipsis">{line}</span> : null}
            {(c.unread ?? 0) > 0 ? <span className="branch-dot" aria-hidden="true" /> : null}
          </button>
        );
      })}
    </div>
  );
}

export function SideChatChips({ d, sides, onOpen }: { d: Bootstrap; sides: readonly Conversation[]; onOpen: (c: Conversation) => void }) {
  if (sides.length === 0) return null;
  const unread = sides.reduce((sum, c) => sum + Math.max(0, c.unread ?? 0), 0);
  const one = sides.length === 1 ? sides[0] : null;
  const replies = one ? repliesOf(one) : 0;
  const label = one
    ? one.returnedAt
      ? translate('side.returnedChip')
      : translate('side.thread', { n: replies === 1 ? translate('side.replyOne') : translate('side.replies', { n: replies }) })
    : translate('side.chipN', { n: sides.length });
  const line = one ? lastLine(d, one, true) : null;
  const open = (event: MouseEvent<HTMLButtonElement>) => {
    if (one) {
      onOpen(one);
      return;
    }
    const box = event.currentTarget.getBoundingClientRect();
    openContextMenu(
      box.left,
      box.bottom + 4,
      sides.map((c) => ({
        label: threadTitle(d, c),
        icon: c.returnedAt ? '✓' : '💬',
        hint: (c.unread ?? 0) > 0 ? String(c.unread) : undefined,
        onSelect: () => onOpen(c),
      })),
    );
  };
  return (
    <div className="branch-chips">
      <button type="button" className="branch-chip side-chip" onClick={open}>
        <Avatars d={d} ids={sides.flatMap((c) => c.memberIds ?? [])} />
        <span className="branch-label">{'🔒 '}{label}</span>
        {line ? <span className="branch-last small muted ellipsis">{line}</span> : null}
        {unread > 0 ? <span className="branch-dot" role="img" aria-label={translate('home.unreadIn', { n: unread })} /> : null}
      </button>
    </div>
  );
}
