// A root group of the tree or the flat list: its row with the threads' unread and its task chip, the
// group's own menu entries, and its task list while open.
import { memo, Suspense } from 'react';
import type { Conversation, Workspace } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { conversationTitle, tasksAllowed, threadUnreadTotal, useMinuteValue } from '../frame/kit';
import { openOverlayFrom, showToast, type MenuItem } from '../frame/overlays';
import { lazyScreen } from '../frame/screens/lazyScreen';
import { openNewIssue } from '../tasks';
import { localDateKey } from '../core/calendarKeys';
import { ConversationRow } from './ConversationRow';
import type { GroupEntry } from './groupTree';
import { openTaskListsStore } from './listStores';

const GroupTaskList = lazyScreen(() => import('./GroupTaskList'), 'GroupTaskList');

function archive(c: Conversation): void {
  const data = clientStore.getState().data;
  const name = data ? conversationTitle(data, c) : c.name ?? '';
  if (!window.confirm(translate('groups.archiveConfirm', { name }))) return;
  clientStore.archiveGroup(c.id).then(
    () => showToast(translate('groups.archived')),
    (err: unknown) => showToast(errorText(err)),
  );
}

export function groupMenuItems(c: Conversation, ws: Workspace | null): MenuItem[] {
  const items: MenuItem[] = [{ divider: true }];
  const guest = ws?.myRole === 'guest';
  const data = clientStore.getState().data;
  if (data && tasksAllowed(data, c)) items.push({ label: translate('issue.new'), icon: '◆', onSelect: () => openNewIssue(c.id) });
  if (!guest && c.kind === 'group' && ws) {
    items.push({
      label: translate('groups.inviteToGroup'),
      icon: '＋',
      onSelect: () =>
        void openOverlayFrom(
          () => import('./GroupInviteDialog'),
          (dialogs, close) => <dialogs.GroupInviteDialog conversationId={c.id} onClose={close} />,
        ),
    });
  }
  if (c.canManage) items.push({ divider: true }, { label: translate('groups.archive'), icon: '🗄', danger: true, onSelect: () => archive(c) });
  return items;
}

interface GroupRowProps {
  g: GroupEntry;
  ws: Workspace | null;
  issuesOpen: ReadonlySet<string>;
  active: boolean;
  label?: string;
  preview?: boolean;
  showOrg?: boolean;
}

const sameItems = <T,>(a: readonly T[], b: readonly T[]) => a.length === b.length && a.every((x, i) => x === b[i]);

/** A tree rebuilt by a message elsewhere holds the same records for this group: nothing to redraw. */
function sameGroupRow(a: GroupRowProps, b: GroupRowProps): boolean {
  return (
    a.g.conv === b.g.conv &&
    a.g.label === b.g.label &&
    sameItems(a.g.derived, b.g.derived) &&
    sameItems(a.g.issues, b.g.issues) &&
    a.ws === b.ws &&
    a.active === b.active &&
    a.label === b.label &&
    a.preview === b.preview &&
    a.showOrg === b.showOrg &&
    a.issuesOpen.has(a.g.conv.id) === b.issuesOpen.has(b.g.conv.id)
  );
}

export const GroupRow = memo(function GroupRow({ g, ws, issuesOpen, active, label, preview = false, showOrg = false }: GroupRowProps) {
  const { conv, derived, issues } = g;
  const open = issuesOpen.has(conv.id);
  // Read each minute, so a task due today turns overdue at midnight without other changes.
  const today = useMinuteValue(localDateKey);
  let treeMentions = 0;
  for (const t of derived) treeMentions += t.unreadMentions ?? 0;
  return (
    <>
      <ConversationRow
        c={conv}
        active={active}
        label={label}
        preview={preview}
        showOrg={showOrg}
        threadUnread={threadUnreadTotal(conv, derived)}
        treeMentions={treeMentions}
        extraMenu={groupMenuItems(conv, ws)}
        issues={{
          count: issues.length,
          overdue: issues.filter((i) => i.dueDate && i.dueDate < today).length,
          open,
          onToggle: () => openTaskListsStore.toggle(conv.id),
        }}
      />
      {open && issues.length > 0 ? (
        <Suspense fallback={null}>
          <GroupTaskList conv={conv} issues={issues} />
        </Suspense>
      ) : null}
    </>
  );
}, sameGroupRow);
