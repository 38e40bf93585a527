// The line under a conversation's head: task activity among the messages, the chat's files and the
// counters bar.
import type { MouseEvent } from 'react';
import type { Conversation } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { navigate, withBase } from '../../frame/router';
import { ConversationHeaderBar } from './ConversationHeaderBar';
import { openIssueDetail, openNewIssue } from '../../tasks';
import { openPinsDialog } from './headDialogs';

export interface HeadStripProps {
  conversation: Conversation;
  pins: number;
  canOpenIssues: boolean;
  activity: boolean;
  onActivity: (on: boolean) => void;
  onJump: (seq: number) => void;
  onLinks: () => void;
  onOpenThread: (conversationId: string) => void;
}

export function HeadStrip({ conversation: c, pins, canOpenIssues, activity, onActivity, onJump, onLinks, onOpenThread }: HeadStripProps) {
  const files = `/archivos?conversationId=${encodeURIComponent(c.id)}`;
  const openFiles = (event: MouseEvent) => {
    if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    navigate(files);
  };
  return (
    <div className="conv-strip">
      <label className="conv-activity small">
        <input type="checkbox" checked={activity} onChange={(event) => onActivity(event.currentTarget.checked)} />
        {translate('chat.showTaskActivity')}
      </label>
      <a className="link-btn small conv-files" href={withBase(files)} onClick={openFiles}>
        {`📁 ${translate('nav.files')}`}
      </a>
      <ConversationHeaderBar
        conv={c}
        pinnedCount={pins}
        canOpenIssues={canOpenIssues}
        onPins={() => openPinsDialog(c, onJump)}
        onLinks={onLinks}
        onOpenIssue={(issueId) => openIssueDetail(issueId)}
        onNewIssue={() => openNewIssue(c.id)}
        onOpenThread={onOpenThread}
      />
    </div>
  );
}
