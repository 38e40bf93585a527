// The dialogs of a workspace screen: inviting one person into the space, and a new group in it.
import { useState } from 'react';
import type { Bootstrap, Person } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLanguage, translate } from '../frame/i18n';
import { orgById } from '../frame/kit';
import { Modal } from '../frame/overlays';
import { navigate } from '../frame/router';
import { isInviteEmail } from './invitationRules';
import { endOfLocalDay, inviteLink, PeopleChecklist, Segments, useBusyRunner, usePicked, type InviteRole } from './inviteParts';
import { InviteSentNote } from './InviteSentNote';
import { PendingInvitations } from './PendingInvitations';
import { localDateKey } from '../core/calendarKeys';

interface Sent {
  email: string;
  emailSent: boolean;
  link: string;
}

export function InvitePeopleDialog({ workspaceId, onClose }: { workspaceId: string; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const groups = (data?.conversations ?? []).filter((c) => c.workspaceId === workspaceId && c.kind === 'group');
  const general = groups.filter((c) => c.name === 'General').map((c) => c.id);
  const [role, setRole] = useState<InviteRole>('member');
  const [email, setEmail] = useState('');
  const [until, setUntil] = useState('');
  const [chosen, setChosen] = useState<ReadonlySet<string>>(() => new Set(general));
  const [history, setHistory] = useState<'now' | 'all'>('now');
  const [sent, setSent] = useState<Sent | null>(null);
  const [reload, setReload] = useState(0);
  const { busy, error, run } = useBusyRunner();
  const address = email.trim();
  const today = localDateKey();
  const guest = role === 'guest';
  const badAddress = address !== '' && !isInviteEmail(address.toLowerCase());
  const blocked = busy || address === '' || badAddress || (guest && (chosen.size === 0 || until === '' || until < today));

  const send = () =>
    run(async () => {
      const answer = await clientStore.createInvitation(workspaceId, {
        email: address,
        role,
        conversationIds: [...chosen],
        history,
        ...(guest ? { accessUntil: endOfLocalDay(until) } : {}),
        lang: currentLanguage(),
      });
      setSent({ email: address, emailSent: answer.emailSent, link: inviteLink(answer.token) });
      setReload((n) => n + 1);
    });

  if (sent) {
    return (
      <Modal title={translate(sent.emailSent ? 'dlg.inviteSent' : 'dlg.linkReady')} onClose={onClose}>
        <InviteSentNote email={sent.email} emailSent={sent.emailSent} link={sent.link} />
        <div className="modal-actions">
          <button
            type="button"
            className="btn"
            onClick={() => {
              setSent(null);
              setEmail('');
              setUntil('');
              setChosen(new Set(general));
            }}
          >
            {translate('dlg.inviteAnother')}
          </button>
          <button type="button" className="btn primary" onClick={onClose}>
            {translate('common.done')}
          </button>
        </div>
      </Modal>
    );
  }
  return (
    <Modal title={translate('dlg.invite')} onClose={onClose}>
      <Segments
        label={translate('dlg.invite')}
        value={role}
        onChange={setRole}
        options={[
          ['member', translate('dlg.fromCompany')],
          ['guest', translate('dlg.thirdParty')],
        ]}
      />
      <p className="hint">{translate(guest ? 'dlg.guestHint' : 'dlg.memberHint')}</p>
      <label className="field">
        <span>{translate('dlg.emailReq')}</span>
        <input className="input" type="email" required value={email} placeholder={translate('dlg.emailPh')} onChange={(event) => setEmail(event.target.value)} />
      </label>
      {badAddress ? <p className="error">{translate('groups.badEmails', { list: address })}</p> : null}
      {guest ? (
        <label className="field">
          <span>{translate('dlg.leaveDate')}</span>
          <input className="input" type="date" required min={today} value={until} onChange={(event) => setUntil(event.target.value)} />
        </label>
      ) : null}
      <div className="field">
        <span>{translate('dlg.groupsJoin')}</span>
        {groups.map((c) => (
          <label key={c.id} className="row" data-group={c.id}>
            <input
              type="checkbox"
              checked={chosen.has(c.id)}
              onChange={() =>
                setChosen((old) => {
                  const next = new Set(old);
                  if (!next.delete(c.id)) next.add(c.id);
                  return next;
                })
              }
            />
            <span className="grow">{c.name}</span>
            {c.level === 'directivo' ? <span className="tag">{translate('kind.directivo')}</span> : null}
          </label>
        ))}
      </div>
      <Segments
        label={translate('dlg.seeHistory')}
        value={history}
        onChange={setHistory}
        options={[
          ['now', translate('dlg.seeNew')],
          ['all', translate('dlg.seeHistory')],
        ]}
      />
      {error ? <p className="error">{error}</p> : null}
      <div className="modal-actions">
        <button type="button" className="btn primary" disabled={blocked} onClick={() => void send()}>
          {translate(busy ? 'common.wait' : 'dlg.sendInvite')}
        </button>
      </div>
      <PendingInvitations scope="workspaces" id={workspaceId} reload={reload} />
    </Modal>
  );
}

/** Title, area and organization of a person, or that they come as a guest. */
export function personLine(data: Bootstrap, p: Person): string {
  const org = p.guest ? translate('common.guest') : (orgById(data, p.orgId)?.name ?? translate('common.guest'));
  return [p.title, p.area, org].filter(Boolean).join(' · ');
}

export function NewGroupDialog({ workspaceId, onClose }: { workspaceId: string; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const [name, setName] = useState('');
  const [kind, setKind] = useState<'group' | 'internal'>('group');
  const [level, setLevel] = useState<'operativo' | 'directivo'>('operativo');
  const { picked, toggle } = usePicked();
  const { busy, error, run } = useBusyRunner();
  if (!data) return null;
  const ws = data.workspaces?.find((w) => w.id === workspaceId);
  const members = new Set(ws?.memberIds ?? []);
  const people = (data.people ?? []).filter(
    (p) => p.kind !== 'agent' && p.id !== data.me.id && members.has(p.id) && (kind === 'group' || p.orgId === data.me.primaryOrgId),
  );
  const create = () =>
    run(async () => {
      const offered = new Set(people.map((p) => p.id));
      const conv = await clientStore.createConversation(workspaceId, {
        name: name.trim(),
        kind,
        level: kind === 'internal' ? null : level,
        memberIds: [...picked].filter((id) => offered.has(id)),
      });
      onClose();
      navigate(`/c/${conv.id}`);
    });
  return (
    <Modal title={translate('dlg.newGroup')} onClose={onClose}>
      <label className="field">
        <span>{translate('dlg.name')}</span>
        <input className="input" required maxLength={120} value={name} autoFocus onChange={(event) => setName(event.target.value)} />
      </label>
      <Segments
        label={translate('dlg.newGroup')}
        value={kind}
        onChange={setKind}
        options={[
          ['group', translate('dlg.shared')],
          ['internal', translate('dlg.internal')],
        ]}
      />
      {kind === 'group' ? (
        <Segments
          label={translate('kind.operativo')}
          value={level}
          onChange={setLevel}
          options={[
            ['operativo', translate('kind.operativo')],
            ['directivo', translate('kind.directivo')],
          ]}
        />
      ) : null}
      <div className="field">
        <span>{translate('dlg.participants')}</span>
        {people.length === 0 ? <p className="hint">{translate('dlg.noCandidates')}</p> : <PeopleChecklist people={people} picked={picked} onToggle={toggle} line={(p) => personLine(data, p)} />}
        <p className="hint">{translate('dlg.groupHint')}</p>
      </div>
      {error ? <p className="error">{error}</p> : null}
      <div className="modal-actions">
        <button type="button" className="btn primary" disabled={busy || name.trim().length < 2} onClick={() => void create()}>
          {translate(busy ? 'common.wait' : 'dlg.createGroup')}
        </button>
      </div>
    </Modal>
  );
}
