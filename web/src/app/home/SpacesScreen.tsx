// The user's workspaces, grouped by the company on the other side.
import { useClientStore } from '../../core/store/clientStore';
import { openNewSpaceDialog } from '../../groups/openNewSpaceDialog';
import { pluralText, translate } from '../../frame/i18n';
import { groupWorkspacesByOrg, OrgMark } from '../../frame/kit';
import { navigate } from '../../frame/router';
import './home.css';

export function SpacesScreen() {
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const groups = groupWorkspacesByOrg(data);
  return (
    <div className="page">
      <div className="page-narrow spaces">
        <div className="home-head">
          <h1>{translate('nav.spaces')}</h1>
          <button type="button" className="btn small" onClick={() => navigate('/participantes')}>
            {translate('nav.people')}
          </button>
          <button type="button" className="btn small primary" onClick={() => openNewSpaceDialog({ kind: 'company' })}>
            {translate('spaces.new')}
          </button>
        </div>
        {groups.length === 0 ? <p className="muted">{translate('spaces.empty')}</p> : null}
        {groups.map(({ org, workspaces }) => (
          <section key={org?.id ?? 'none'} className="spaces-group">
            <h2>
              <OrgMark org={org} size={22} /> {org?.name ?? translate('common.noCompany')}
            </h2>
            {workspaces.map((w) => {
              const count = data.conversations.filter((c) => c.workspaceId === w.id).length;
              const line = [w.department, pluralText(count, 'n.group', 'n.groups')].filter(Boolean).join(' · ');
              return (
                <button key={w.id} type="button" className="card conv-card" onClick={() => navigate(`/w/${w.id}`)}>
                  <span className="conv-card-text">
                    <span className="conv-card-title">{w.name}</span>
                    <span className="conv-card-sub muted">{line}</span>
                  </span>
                  <span aria-hidden="true">›</span>
                </button>
              );
            })}
          </section>
        ))}
      </div>
    </div>
  );
}
