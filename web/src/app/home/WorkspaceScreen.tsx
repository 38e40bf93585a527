// One workspace: its groups, open tasks and members, with invitations for everybody but guests.
import { useEffect } from 'react';
import type { Bootstrap, Conversation, Person, Workspace } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { openEventEditor } from '../../calls/meetingActions';
import { isIssueClosed } from '../../tasks/isIssueClosed';
import { IssueRow } from '../../tasks/IssueRow';
import { openIssueDetail } from '../../tasks';
import { pluralText, translate } from '../../frame/i18n';
import { ConversationAvatar, formatListTime, OrgMark, orgById, PersonAvatar, personById } from '../../frame/kit';
import { openOverlayFrom } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { messagePerson } from '../../frame/people/messagePerson';
import { ScreenPage } from '../../frame/screens/ScreenPage';
import { cardTitle, ConversationBadges } from './ConversationCard';

const workspaceDialogs = () => import('../../groups/workspaceDialogs');

const ROLE_KEYS: Record<string, string> = { lead: 'role.Lead', admin: 'role.Admin', member: 'role.Member', guest: 'role.Guest' };

function glyphOf(c: Conversation): string {
  if (c.parentId) return '⑂';
  if (c.kind === 'internal') return '◌';
  return c.level === 'directivo' ? '◆' : '#';
}

function kindLabel(c: Conversation): string {
  if (c.kind === 'internal') return translate('kind.internal');
  return translate(c.level === 'directivo' ? 'kind.directivo' : 'kind.operativo');
}

function GroupCard({ data, c }: { data: Bootstrap; c: Conversation }) {
  const members = pluralText((c.memberIds ?? []).length, 'n.participant', 'n.participants');
  return (
    <button type="button" className="card conv-card" onClick={() => navigate(`/c/${c.id}`)}>
      <ConversationAvatar c={c} size={34} fallback={<span className={c.kind === 'internal' ? 'ws-glyph is-internal' : 'ws-glyph'}>{glyphOf(c)}</span>} />
      <span className="conv-card-text">
        <span className="conv-card-head">
          <span className="conv-card-title">{cardTitle(data, c)}</span>
          <span className="conv-card-time muted">{formatListTime(c.lastMessageAt)}</span>
        </span>
        <span className="conv-card-sub muted">{`${kindLabel(c)} · ${members}`}</span>
      </span>
      <span className="conv-card-badges">
        <ConversationBadges c={c} />
      </span>
    </button>
  );
}

function Members({ data, ws, guest }: { data: Bootstrap; ws: Workspace; guest: boolean }) {
  const people = (ws.memberIds ?? []).map((id) => personById(data, id)).filter((p): p is Person => p !== null);
  const groups = new Map<string, Person[]>();
  for (const p of people) {
    const key = p.orgId ?? '';
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key)!.push(p);
  }
  return (
    <section className="ws-members">
      <h2>{translate('ws.participants') + (guest ? '' : ` · ${people.length}`)}</h2>
      {guest ? <p className="muted">{translate('ws.guestHint')}</p> : null}
      {[...groups].map(([orgId, list]) => {
        const org = orgById(data, orgId);
        return (
          <div key={orgId} className="card">
            <h3>
              <OrgMark org={org} size={22} /> {org?.name ?? translate('common.guests')}
            </h3>
            {list.map((p) => (
              <div key={p.id} className="ws-member">
                <PersonAvatar person={p} size={30} />
                <span className="ws-member-text">
                  {p.name} {p.title ? <span className="muted">{p.title}</span> : null}
                </span>
                {p.id === data.me.id ? null : (
                  <button
                    type="button"
                    className="btn small ghost"
                    title={translate('common.directMessage')}
                    aria-label={translate('common.directMessage')}
                    onClick={() => void messagePerson(p)}
                  >
                    ✉
                  </button>
                )}
              </div>
            ))}
          </div>
        );
      })}
    </section>
  );
}

export function WorkspaceScreen({ id }: { id: string }) {
  const data = useClientStore((s) => s.data);
  const issues = useClientStore((s) => s.issues);
  useEffect(() => {
    clientStore.loadIssues({ workspaceId: id }).catch(() => undefined);
  }, [id]);
  const ws = data?.workspaces?.find((w) => w.id === id);
  if (!data || !ws) return <ScreenPage title={translate('ws.notFound')} />;
  const guest = ws.myRole === 'guest';
  const orgs = (ws.organizationIds ?? []).map((o) => orgById(data, o)).filter((o) => o !== null);
  const conversations = data.conversations.filter((c) => c.workspaceId === id);
  const listed = new Set(conversations.map((c) => c.id));
  const tasks = Object.values(issues).filter(
    (i) => i.workspaceId === id && !isIssueClosed(i) && i.conversationId !== null && listed.has(i.conversationId),
  );
  const meetingIn = conversations.find((c) => c.canPost && c.kind !== 'direct');
  const role = ws.myRole ? ROLE_KEYS[ws.myRole] : undefined;
  return (
    <div className="page">
      <div className="page-narrow workspace">
        <button type="button" className="btn small ghost only-mobile" onClick={() => navigate('/espacios')}>
          {translate('spaces.back')}
        </button>
        <div className="ws-marks">
          {orgs.map((o) => (
            <OrgMark key={o.id} org={o} size={24} />
          ))}
        </div>
        <h1>{ws.name}</h1>
        <p className="muted">{[ws.department, orgs.map((o) => o.name).join(' · '), role ? translate(role) : null].filter(Boolean).join(' · ')}</p>
        {guest ? null : (
          <div className="ws-actions">
            <button type="button" className="btn" onClick={() => void openOverlayFrom(workspaceDialogs, (dialogs, close) => <dialogs.InvitePeopleDialog workspaceId={id} onClose={close} />)}>
              {translate('ws.invite')}
            </button>
            <button type="button" className="btn" onClick={() => void openOverlayFrom(workspaceDialogs, (dialogs, close) => <dialogs.NewGroupDialog workspaceId={id} onClose={close} />)}>
              {translate('ws.newGroup')}
            </button>
            <button type="button" className="btn" onClick={() => openEventEditor(meetingIn ? { conversationId: meetingIn.id } : {})}>
              {translate('cal.new')}
            </button>
          </div>
        )}
        <div className="cols">
          <div>
            <h2>{translate('ws.yourGroups')}</h2>
            {conversations.map((c) => (
              <GroupCard key={c.id} data={data} c={c} />
            ))}
            <p className="muted">{translate('ws.onlyYours')}</p>
            <h2>{translate('nav.issues')}</h2>
            {tasks.length > 0 ? (
              tasks.map((i) => <IssueRow key={i.id} i={i} onOpen={(taskId) => openIssueDetail(taskId)} />)
            ) : (
              <p className="muted">{translate('issue.noIssues')}</p>
            )}
          </div>
          <Members data={data} ws={ws} guest={guest} />
        </div>
      </div>
    </div>
  );
}
