// The top of the settings page: shortcuts, my card, joining by code and the switches of the
// organizations I administer.
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { meAsPerson, PersonAvatar } from '../../frame/kit';
import { LogoutButton } from '../layout/LogoutButton';
import { openOverlayFrom, showToast } from '../../frame/overlays';
import { openProfileEditor } from '../../frame/person/openProfileEditor';
import { navigate } from '../../frame/router';
import { administeredOrgs } from './administered';
import { SectionTitle, SettingsRow, SwitchRow } from './SettingsRows';

const shortcuts: [string, string][] = [
  ['/notas', 'nav.notes'],
  ['/alertas', 'nav.alerts'],
  ['/comunidad', 'nav.community'],
  ['/organizar', 'nav.organize'],
  ['/participantes', 'nav.directory'],
  ['/agentes', 'nav.agents'],
  ['/archivos', 'nav.files'],
];

export function Shortcuts() {
  return (
    <div className="settings-shortcuts">
      {shortcuts.map(([path, key]) => (
        <button key={path} type="button" className="btn small" onClick={() => navigate(path)}>
          {translate(key)}
        </button>
      ))}
    </div>
  );
}

export function MyCard() {
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const { me } = data;
  const org = data.organizations?.find((o) => o.id === me.primaryOrgId);
  const about = [me.title, org?.name].filter(Boolean).join(' · ');
  return (
    <div className="card settings-me" data-my-card>
      <PersonAvatar person={meAsPerson(data)} size={48} />
      <div className="grow">
        <b>{me.name}</b>
        <div className="muted small">{[me.email, about].filter(Boolean).join(' · ')}</div>
      </div>
      <button type="button" className="btn" onClick={openProfileEditor}>
        {translate('profile.edit')}
      </button>
      <LogoutButton />
    </div>
  );
}

export function JoinByCodeRow() {
  return (
    <>
      <SectionTitle>{translate('join.title')}</SectionTitle>
      <SettingsRow icon="⌗" title={translate('join.title')} line={translate('join.hint')} onClick={() => void openOverlayFrom(() => import('../../groups/JoinByCodeDialog'), (dialogs, close) => <dialogs.JoinByCodeDialog onClose={close} />)} />
    </>
  );
}

/** A switch's change goes to the service; the switch keeps showing what the store holds. */
export function toastFailure(work: Promise<unknown>): void {
  work.catch((err: unknown) => showToast(errorText(err)));
}

/** Automatic entry (only with a verified domain) and the oversight page, for each organization I administer. */
export function OrganizationRows() {
  const orgs = administeredOrgs(useClientStore((s) => s.data));
  return (
    <>
      {orgs.map((org) =>
        org.verifiedDomain ? (
          <SwitchRow
            key={`auto-${org.id}`}
            name={`auto-join:${org.id}`}
            title={translate('org.autoJoin', { domain: org.verifiedDomain })}
            hint={translate('org.autoJoinHint', { org: org.name })}
            checked={org.joinPolicy === 'auto'}
            onChange={(on) => toastFailure(clientStore.setJoinPolicy(org.id, on ? 'auto' : 'invite'))}
          />
        ) : null,
      )}
      {orgs.map((org) => (
        <SettingsRow key={`over-${org.id}`} icon="◉" title={translate('over.title', { org: org.name })} line={translate('over.entryHint')} onClick={() => navigate(`/supervision/${org.id}`)} />
      ))}
    </>
  );
}

export function LinksAndReactions() {
  const data = useClientStore((s) => s.data);
  const orgs = administeredOrgs(data);
  return (
    <>
      <SectionTitle>{translate('link.settingsTitle')}</SectionTitle>
      <SwitchRow
        name="link-digest"
        title={translate('link.digest')}
        hint={translate('link.digestHint')}
        checked={data?.me.linkDigest === true}
        onChange={(on) => toastFailure(clientStore.setLinkDigest(on))}
      />
      {orgs.map((org) => (
        <SwitchRow
          key={org.id}
          name={`reactions:${org.id}`}
          title={translate('react.actionsSetting', { org: org.name })}
          hint={translate('react.actionsSettingHint')}
          checked={org.reactionActions !== false}
          onChange={(on) => toastFailure(clientStore.setReactionActions(org.id, on))}
        />
      ))}
      <SettingsRow icon="🔖" title={translate('nav.saved')} line={translate('link.savedIntro')} onClick={() => navigate('/ver-despues')} />
    </>
  );
}
