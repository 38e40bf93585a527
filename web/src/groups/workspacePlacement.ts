// Where a workspace sits for the user, as notices name it.
import type { Bootstrap, Workspace } from '../core/entities';
import { myOrgIds, orgById } from '../frame/kit/lookups';

export interface WorkspacePlacement {
  /** The name a notice shows for the workspace's place. */
  name: string;
}

export function workspacePlacement(data: Bootstrap, ws: Workspace): WorkspacePlacement {
  const owner = orgById(data, ws.owningOrgId)?.name;
  if (ws.myRole === 'guest') return { name: owner || ws.name };
  const mine = myOrgIds(data);
  const otherId = (ws.organizationIds ?? []).find((id) => !mine.has(id));
  if (otherId) return { name: orgById(data, otherId)?.name || ws.name };
  if (ws.counterpartName) return { name: ws.counterpartName };
  return { name: owner || ws.name };
}
