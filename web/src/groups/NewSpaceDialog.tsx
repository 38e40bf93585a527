// A new group: for my own organization, inside a relationship with another company, or together with a
// new company; it may tick people, invite addresses and make a share link in one go.
import { useState } from 'react';
import type { Bootstrap } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLanguage, translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import { navigate } from '../frame/router';
import { badEmails, parseEmailList, relationWorkspaces, type NewSpacePreset } from './invitationRules';
import { InviteRoleChooser, PeopleChecklist, Segments, ShareInviteBox, useBusyRunner, usePicked, type InviteRole } from './inviteParts';
import { personLine } from './workspaceDialogs';

const NEW_COMPANY = '';

function startingOrg(data: Bootstrap, preset?: NewSpacePreset): string {
  const mine = (data.organizations ?? []).filter((o) => o.myRole && o.myRole !== 'guest');
  if (preset?.kind === 'org') return preset.orgId;
  if (data.me.primaryOrgId && mine.some((o) => o.id === data.me.primaryOrgId)) return data.me.primaryOrgId;
  return mine[0]?.id ?? '';
}

interface Made {
  id: string;
  url: string;
  code: string | null;
  name: string;
}

export function NewSpaceDialog({ preset, onClose }: { preset?: NewSpacePreset; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const relations = data ? relationWorkspaces(data) : [];
  const withCompanyPreset = preset?.kind === 'company' || preset?.kind === 'workspace';
  const [audience, setAudience] = useState<'org' | 'company'>(withCompanyPreset ? 'company' : 'org');
  const [orgId, setOrgId] = useState(() => (data ? startingOrg(data, preset) : ''));
  const [company, setCompany] = useState(() =>
    preset?.kind === 'workspace' ? preset.workspaceId : preset?.kind === 'company' || relations.length === 0 ? NEW_COMPANY : relations[0]!.id,
  );
  const [companyName, setCompanyName] = useState('');
  const [ownOnly, setOwnOnly] = useState(false);
  const [name, setName] = useState('');
  const [emailsText, setEmailsText] = useState('');
  const [role, setRole] = useState<InviteRole>('member');
  const [shareLink, setShareLink] = useState(withCompanyPreset);
  const [made, setMade] = useState<Made | null>(null);
  const { picked, toggle } = usePicked();
  const { busy, error, run } = useBusyRunner();
  if (!data) return null;

  const myOrgs = (data.organizations ?? []).filter((o) => o.myRole && o.myRole !== 'guest');
  const orgName = myOrgs.find((o) => o.id === orgId)?.name ?? '';
  const forCompany = audience === 'company';
  const relation = forCompany && company !== NEW_COMPANY ? relations.find((r) => r.id === company) : undefined;
  const relationWs = relation ? data.workspaces?.find((w) => w.id === relation.id) : undefined;
  const inWs = new Set(relationWs?.memberIds ?? []);
  const people = (data.people ?? []).filter((p) => {
    if (p.kind === 'agent' || p.id === data.me.id) return false;
    if (relationWs) return inWs.has(p.id) && (!ownOnly || p.orgId === orgId);
    return p.orgId === orgId;
  });
  const invites = forCompany && ownOnly ? [] : parseEmailList(emailsText);
  const bad = badEmails(invites);
  const newCompanyShort = forCompany && !relation && companyName.trim().length < 2;
  const blocked = busy || bad.length > 0 || name.trim().length < 2 || newCompanyShort;

  const create = () =>
    run(async () => {
      const offered = new Set(people.map((p) => p.id));
      const target = !forCompany
        ? { kind: 'org', orgId }
        : relation
          ? { kind: 'workspace', workspaceId: relation.id }
          : { kind: 'company', companyName: companyName.trim(), orgId };
      const answer = await clientStore.createGroup({
        name: name.trim(),
        target,
        internal: forCompany && ownOnly,
        memberIds: [...picked].filter((id) => offered.has(id)),
        inviteEmails: invites,
        inviteRole: forCompany ? role : 'guest',
        shareLink: shareLink && !(forCompany && ownOnly),
        lang: currentLanguage(),
      });
      if (answer.inviteUrl) {
        setMade({ id: answer.conversationId, url: answer.inviteUrl, code: answer.inviteCode ?? null, name: name.trim() });
        return;
      }
      onClose();
      navigate(`/c/${answer.conversationId}`);
    });

  if (made) {
    const open = () => {
      onClose();
      navigate(`/c/${made.id}`);
    };
    return (
      <Modal title={translate('share.inviteTitle', { name: made.name })} onClose={open}>
        <ShareInviteBox url={made.url} code={made.code} groupName={made.name} />
        <div className="modal-actions">
          <button type="button" className="btn primary" onClick={open}>
            {translate('share.openGroup')}
          </button>
        </div>
      </Modal>
    );
  }
  return (
    <Modal title={translate('groups.new')} onClose={onClose}>
      <div className="field">
        <span>{translate('groups.forWhom')}</span>
        <Segments
          label={translate('groups.forWhom')}
          value={audience}
          onChange={(next) => {
            setAudience(next);
            setShareLink(next === 'company');
          }}
          options={[
            ['org', translate('groups.onlyOrg', { org: orgName })],
            ['company', translate('groups.withCompany')],
          ]}
        />
        <p className="hint">{translate(forCompany ? 'groups.withCompanyHint' : 'groups.onlyOrgHint')}</p>
      </div>
      {myOrgs.length > 1 ? (
        <label className="field">
          <span>{translate('groups.asOrg')}</span>
          <select className="input" value={orgId} onChange={(event) => setOrgId(event.target.value)}>
            {myOrgs.map((o) => (
              <option key={o.id} value={o.id}>
                {o.name}
              </option>
            ))}
          </select>
        </label>
      ) : null}
      {forCompany ? (
        <>
          <label className="field">
            <span>{translate('groups.company')}</span>
            <select className="input" value={company} onChange={(event) => setCompany(event.target.value)}>
              {relations.map((r) => (
                <option key={r.id} value={r.id}>
                  {r.pending ? `${r.label} (${translate('groups.pending')})` : r.label}
                </option>
              ))}
              <option value={NEW_COMPANY}>{translate('groups.newCompany')}</option>
            </select>
          </label>
          {relation ? null : (
            <label className="field">
              <span>{translate('groups.companyName')}</span>
              <input className="input" maxLength={120} value={companyName} placeholder={translate('groups.companyNamePh')} onChange={(event) => setCompanyName(event.target.value)} />
            </label>
          )}
          <label className="row">
            <input type="checkbox" checked={ownOnly} onChange={(event) => setOwnOnly(event.target.checked)} />
            <span>{translate('groups.ownOnly', { org: orgName })}</span>
          </label>
          <p className="hint">{translate('groups.ownOnlyHint')}</p>
        </>
      ) : null}
      <label className="field">
        <span>{translate('groups.name')}</span>
        <input className="input" required maxLength={120} value={name} placeholder={translate('groups.namePh')} onChange={(event) => setName(event.target.value)} />
      </label>
      <div className="field">
        <span>{relationWs ? translate('groups.peopleHere') : translate('groups.peopleOf', { org: orgName })}</span>
        {people.length === 0 ? <p className="hint">{translate('dlg.noCandidates')}</p> : <PeopleChecklist people={people} picked={picked} onToggle={toggle} line={(p) => personLine(data, p)} />}
      </div>
      {forCompany && ownOnly ? null : (
        <>
          <label className="field">
            <span>{translate('groups.inviteOutside')}</span>
            <textarea className="input" rows={2} value={emailsText} placeholder={translate('groups.emailsPh')} onChange={(event) => setEmailsText(event.target.value)} />
          </label>
          {bad.length > 0 ? <p className="error">{translate('groups.badEmails', { list: bad.join(', ') })}</p> : null}
          {forCompany ? (
            <InviteRoleChooser role={role} companyName={relation ? relation.label : companyName.trim()} onChange={setRole} />
          ) : (
            <p className="hint">{translate('groups.guestOnlyHint')}</p>
          )}
          <label className="row">
            <input type="checkbox" checked={shareLink} onChange={(event) => setShareLink(event.target.checked)} />
            <span>{translate('groups.shareLink')}</span>
          </label>
          <p className="hint">{translate('groups.shareLinkHint')}</p>
        </>
      )}
      {error ? <p className="error">{error}</p> : null}
      <div className="modal-actions">
        <button type="button" className="btn primary" disabled={blocked} onClick={() => void create()}>
          {translate(busy ? 'common.wait' : 'groups.create')}
        </button>
      </div>
    </Modal>
  );
}
