// Which spaces can hold a new group, who of a space can join it, and the request that makes it.
import type { Bootstrap, Organization, Person, Workspace } from '../../core/entities';
import { groupWorkspacesByOrg, orgById, personById } from '../../frame/kit';
import { myOrgIds } from '../../frame/kit/lookups';
import { compareNames } from '../../frame/kit/text';

export interface SpaceChoice {
  org: Organization | null;
  workspaces: Workspace[];
}

/** My workspaces by counterpart organization, leaving out those I am only a guest of. */
export function spaceChoices(data: Bootstrap): SpaceChoice[] {
  return groupWorkspacesByOrg(data)
    .map((group) => ({ org: group.org, workspaces: group.workspaces.filter((w) => w.myRole !== 'guest') }))
    .filter((group) => group.workspaces.length > 0);
}

/** The workspace's members other than me; when internal, only people of organizations I belong to. */
export function spaceCandidates(data: Bootstrap, workspace: Workspace | null, internal: boolean, query = ''): Person[] {
  if (!workspace) return [];
  const mine = myOrgIds(data);
  const q = query.trim().toLocaleLowerCase();
  const out: Person[] = [];
  for (const id of workspace.memberIds ?? []) {
    if (id === data.me.id) continue;
    const p = personById(data, id);
    if (!p || (p.kind ?? 'human') !== 'human') continue;
    if (internal && !(p.orgId && mine.has(p.orgId))) continue;
    const fields = [p.name, p.title, p.area, orgById(data, p.orgId)?.name];
    if (q && !fields.some((f) => f && f.toLocaleLowerCase().includes(q))) continue;
    out.push(p);
  }
  return out.sort((a, b) => compareNames(a.name, b.name));
}

export interface SpaceGroupRequest {
  name: string;
  kind: 'internal' | 'group';
  level: string | null;
  memberIds: string[];
}

export function spaceGroupRequest(
  data: Bootstrap,
  workspace: Workspace,
  form: { name: string; internal: boolean; directive: boolean; chosen: readonly string[] },
): SpaceGroupRequest {
  // A choice made before the space or the internal flag changed may no longer be allowed.
  const allowed = new Set(spaceCandidates(data, workspace, form.internal).map((p) => p.id));
  return {
    name: form.name.trim(),
    kind: form.internal ? 'internal' : 'group',
    level: form.internal ? null : form.directive ? 'directivo' : 'operativo',
    memberIds: form.chosen.filter((id) => allowed.has(id)),
  };
}

export const spaceGroupNameOk = (name: string) => {
  const length = name.trim().length;
  return length >= 2 && length <= 120;
};
