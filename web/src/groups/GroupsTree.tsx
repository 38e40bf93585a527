// The groups as a tree: one section per own organization, then relations, then guest companies; each
// head folds, and a folded head keeps the unread of what it hides.
import { useMemo, type MouseEvent } from 'react';
import type { Workspace } from '../core/entities';
import { translate } from '../frame/i18n';
import { OrgMark } from '../frame/kit';
import { openContextMenu, openOverlayFrom, type MenuItem } from '../frame/overlays';
import { useGroupTree } from './useGroupTree';
import { foldActions, foldMenuItems, type FoldActions } from './foldMenu';
import { GroupRow } from './GroupRow';
import { companyConversations, companyRows, unmutedUnread, type CompanyNode, type GroupSection } from './groupTree';
import { usePagedCount } from './listPieces';
import { foldedStore, useFolded, useOpenTaskLists } from './listStores';
import { openNewSpaceDialog } from './openNewSpaceDialog';
import './groupsTree.css';

function sectionLabel(section: GroupSection): string {
  if (section.kind === 'org') return translate('groups.yourOrg', { org: section.org?.name ?? '' });
  return translate(section.kind === 'relations' ? 'groups.relations' : 'groups.guestIn');
}

function companyMenuItems(node: CompanyNode, actions: FoldActions): MenuItem[] {
  const first: Workspace | undefined = node.workspaces[0]?.ws;
  const items: MenuItem[] = [];
  if (first && first.myRole !== 'guest') {
    items.push(
      { label: translate('groups.newWith', { name: node.name }), icon: '#', onSelect: () => openNewSpaceDialog({ kind: 'workspace', workspaceId: first.id }) },
      {
        label: translate('groups.inviteCompany', { name: node.name }),
        icon: '＋',
        onSelect: () =>
          void openOverlayFrom(
            () => import('./workspaceDialogs'),
            (dialogs, close) => <dialogs.InvitePeopleDialog workspaceId={first.id} onClose={close} />,
          ),
      },
    );
  }
  return [...items, { divider: true }, ...foldMenuItems(actions)];
}

function menuAt(items: () => MenuItem[]) {
  return (event: MouseEvent) => {
    event.preventDefault();
    openContextMenu(event.clientX, event.clientY, items());
  };
}

function Pill({ n }: { n: number }) {
  return n > 0 ? <span className="pill">{n > 99 ? '99+' : n}</span> : null;
}

interface TreeProps {
  tab?: string;
  activeConv: string | null;
}

interface CompanyBlockProps {
  node: CompanyNode;
  rows: ReturnType<typeof companyRows>;
  closed: boolean;
  activeConv: string | null;
  withHead: boolean;
  actions: FoldActions;
}

function CompanyBlock({ node, rows, closed, activeConv, withHead, actions }: CompanyBlockProps) {
  const issuesOpen = useOpenTaskLists();
  return (
    <div className="tree-company">
      {withHead ? (
        <button
          type="button"
          className="tree-head tree-company-head"
          aria-expanded={!closed}
          onClick={() => foldedStore.toggle(node.key)}
          onContextMenu={menuAt(() => companyMenuItems(node, actions))}
        >
          <OrgMark org={node.org} size={18} />
          <span className="grow">{node.name}</span>
          {node.pending ? <span className="conv-chip tree-pending">{translate('groups.pending')}</span> : null}
          {closed ? <Pill n={unmutedUnread(companyConversations(node))} /> : null}
          <span aria-hidden="true">{closed ? '›' : '⌄'}</span>
        </button>
      ) : null}
      {closed
        ? null
        : rows.map(({ entry, ws }) => (
            <GroupRow key={entry.conv.id} g={entry} ws={ws} issuesOpen={issuesOpen} active={activeConv === entry.conv.id} label={entry.label} />
          ))}
    </div>
  );
}

export function GroupsTree({ tab = 'all', activeConv }: TreeProps) {
  const tree = useGroupTree(tab);
  const folded = useFolded();
  // Rows of every open company, in order; only the first pages of them are drawn, more as the list scrolls.
  const open = useMemo(() => {
    const rows = new Map<string, ReturnType<typeof companyRows>>();
    let total = 0;
    for (const section of tree?.sections ?? []) {
      if (folded.has(`sec:${section.key}`)) continue;
      for (const node of section.companies) {
        if (section.kind !== 'org' && folded.has(node.key)) continue;
        const list = companyRows(node);
        rows.set(node.key, list);
        total += list.length;
      }
    }
    return { rows, total };
  }, [tree, folded]);
  const { limit, sentinel } = usePagedCount(open.total);
  if (!tree) return null;
  const actions = foldActions(tree.sections);
  let budget = limit;
  const rowsOf = (node: CompanyNode) => {
    const list = open.rows.get(node.key) ?? [];
    const shown = budget >= list.length ? list : list.slice(0, Math.max(0, budget));
    budget -= shown.length;
    return shown;
  };
  return (
    <div className="groups-tree" role="tree">
      {tree.sections.map((section) => {
        // Past the drawn pages nothing more is drawn: the sentinel below brings the rest.
        if (budget <= 0) return null;
        const key = `sec:${section.key}`;
        const closed = folded.has(key);
        const label = sectionLabel(section);
        // The own organization is always listed, so its hint waits for a group; a company listed in the
        // other sections is an entry already.
        const empty =
          section.kind === 'org' ? section.companies.every((n) => n.workspaces.every((w) => w.groups.length === 0)) : section.companies.length === 0;
        const preset = section.kind === 'org' && section.org ? { kind: 'org' as const, orgId: section.org.id } : section.kind === 'relations' ? { kind: 'company' as const } : null;
        return (
          <section key={section.key} className="tree-section" data-section={section.kind}>
            <div className="tree-section-line">
              <button
                type="button"
                className="tree-head tree-section-head grow"
                aria-expanded={!closed}
                onClick={() => foldedStore.toggle(key)}
                onContextMenu={menuAt(() => foldMenuItems(actions))}
              >
                <span className="grow">{label}</span>
                <span aria-hidden="true">{closed ? '›' : '⌄'}</span>
                {closed ? <Pill n={unmutedUnread(section.companies.flatMap(companyConversations))} /> : null}
              </button>
              {preset ? (
                <button
                  type="button"
                  className="icon-btn tree-new"
                  title={translate('groups.new')}
                  aria-label={`${translate('groups.new')} · ${label}`}
                  onClick={() => openNewSpaceDialog(preset)}
                >
                  ＋
                </button>
              ) : null}
            </div>
            {closed ? null : (
              <>
                {empty && tab === 'all' ? (
                  <p className="side-list-empty">{translate(section.kind === 'org' ? 'groups.emptyOrg' : 'groups.emptyRelations')}</p>
                ) : null}
                {section.companies.map((node) =>
                  budget <= 0 ? null : (
                    <CompanyBlock
                      key={node.key}
                      node={node}
                      rows={rowsOf(node)}
                      closed={!open.rows.has(node.key)}
                      activeConv={activeConv}
                      withHead={section.kind !== 'org'}
                      actions={actions}
                    />
                  ),
                )}
              </>
            )}
          </section>
        );
      })}
      {limit < open.total ? <div ref={sentinel} className="side-more" aria-hidden="true" /> : null}
    </div>
  );
}
