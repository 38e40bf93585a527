import type { Bootstrap, Organization, Workspace } from '../../core/entities';
import { workspaceCounterpartOrg } from './lookups';

/** Workspaces grouped by their counterpart organization, in the order of each group's first workspace. */
export function groupWorkspacesByOrg(data: Bootstrap): { org: Organization | null; workspaces: Workspace[] }[] {
  const groups = new Map<string, { org: Organization | null; workspaces: Workspace[] }>();
  for (const ws of data.workspaces ?? []) {
    const org = workspaceCounterpartOrg(data, ws.id);
    const key = org ? `org:${org.id}` : 'none';
    let group = groups.get(key);
    if (!group) {
      group = { org, workspaces: [] };
      groups.set(key, group);
    }
    group.workspaces.push(ws);
  }
  return [...groups.values()];
}
