// What an invitation gives access to, as its preview describes it.
import { translate } from '../frame/i18n';

export interface InvitationDescription {
  kind?: string;
  orgName?: string | null;
  workspaceName?: string | null;
  groupNames?: string[];
  invitedByName?: string | null;
  invitedByOrg?: string | null;
  role?: string | null;
  multiUse?: boolean;
}

export function InvitationSummary({ inv }: { inv: InvitationDescription }) {
  const groups = inv.groupNames ?? [];
  const name = inv.invitedByName ?? '';
  const org = inv.invitedByOrg ? ` · ${inv.invitedByOrg}` : '';
  let line: string;
  if (inv.kind === 'org') line = translate('join.org', { name, org: inv.orgName ?? inv.invitedByOrg ?? '' });
  else if (groups.length > 0) line = translate('join.byGroups', { name, org, where: inv.workspaceName ?? '' });
  else line = translate('invite.by', { name, org, role: translate(`role.${inv.role ?? 'member'}`) });
  return (
    <div className="invitation-summary">
      <h2 className="serif">{groups.length > 0 ? groups.join(', ') : (inv.workspaceName ?? inv.orgName ?? '')}</h2>
      <p>{line}</p>
      {inv.role === 'guest' ? <span className="tag">{translate('join.asGuest')}</span> : null}
      {inv.multiUse ? <p className="muted">{translate('join.multi')}</p> : null}
    </div>
  );
}
