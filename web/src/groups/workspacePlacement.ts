// Where a workspace sits for the user: under their own organization, under a related company (one that
// shares it, or one invited that has not joined yet), or among the companies that host them as a guest.
import type { Bootstrap, Organization, Workspace } from '../core/entities';
import { myOrgIds, orgById } from '../frame/kit/lookups';

export type PlacementSection = 'org' | 'relations' | 'guest';

export interface WorkspacePlacement {
  section: PlacementSection;
  /** The company's key: the same for every workspace of one company in one section. */
  key: string;
  org: Organization | null;
  /** The company's name as the lists and notices show it. */
  name: string;
  /** A company known only by the name it was invited under. */
  pending: boolean;
}

export function workspacePlacement(data: Bootstrap, ws: Workspace): WorkspacePlacement {
  const owner = orgById(data, ws.owningOrgId);
  if (ws.myRole === 'guest') {
    return { section: 'guest', key: `guest:${ws.owningOrgId ?? ''}`, org: owner, name: owner?.name || ws.name, pending: false };
  }
  const mine = myOrgIds(data);
  const otherId = (ws.organizationIds ?? []).find((id) => !mine.has(id));
  if (otherId) {
    const other = orgById(data, otherId);
    return { section: 'relations', key: `org:${otherId}`, org: other, name: other?.name || ws.name, pending: false };
  }
  if (ws.counterpartName) {
    return { section: 'relations', key: `pending:${ws.counterpartName.toLowerCase()}`, org: null, name: ws.counterpartName, pending: true };
  }
  return { section: 'org', key: `org:${ws.owningOrgId ?? ''}`, org: owner, name: owner?.name || ws.name, pending: false };
}
