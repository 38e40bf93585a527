import type { Bootstrap, Organization } from '../../core/entities';

/** The organizations where I am an owner or an administrator. */
export function administeredOrgs(data: Bootstrap | null | undefined): Organization[] {
  return (data?.organizations ?? []).filter((o) => o.myRole === 'owner' || o.myRole === 'admin');
}
