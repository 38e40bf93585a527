// The right-hand panel of a conversation: who and what it is, its quiet settings, what comes up in it,
// who can read it, its members with the admin actions, and leaving.
import { Suspense } from 'react';
import { UpcomingEvents } from '../../calls';
import type { Bootstrap, Conversation, Person } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, translate, useLanguage } from '../../frame/i18n';
import { ConversationAvatar, conversationSubtitle, conversationTitle, isMuted, orgById, PersonAvatar } from '../../frame/kit';
import { openContextMenu, openOverlayFrom, showToast } from '../../frame/overlays';
import { pickImageFile } from '../../frame/person/pickImageFile';
import { navigate } from '../../frame/router';
import { ConversationIssuesList, openIssueDetail, openNewIssue, isIssueClosed } from '../../tasks';
import { muteStatusText } from '../quiet/muteStatus';
import { chatSoundMenuItem, muteButtonItems, soundLabel, unmuteConversation } from '../quiet/quietMenuItems';
import { detailsOpen, memberActionError } from './detailsState';
import './details.css';
import { addPeople, detailsSections } from '../../frame/extensions';

/** Menus of the panel open just under what opened them. */
const below = (el: Element) => {
  const r = el.getBoundingClientRect();
  return [r.left, r.bottom] as const;
};

function memberAction(c: Conversation, work: () => Promise<unknown>) {
  memberActionError.set(null);
  work().catch((err: unknown) => memberActionError.set({ conversationId: c.id, text: errorText(err) }));
}

function changePhoto(c: Conversation) {
  void pickImageFile().then((file) => {
    if (!file) return;
    if (!file.type.startsWith('image/')) {
      showToast(translate('photo.invalid'));
      return;
    }
    void openOverlayFrom(
      () => import('../../frame/person/PhotoEditor'),
      (editor, close) => <editor.PhotoEditor file={file} title={translate('photo.cropGroupTitle')} onSave={(image) => clientStore.setConversationAvatar(c.id, image)} onClose={close} />,
    );
  });
}

function removePhoto(c: Conversation) {
  if (!window.confirm(translate('group.removeConfirm'))) return;
  clientStore.removeConversationAvatar(c.id).then(
    () => showToast(translate('group.photoRemoved')),
    (err: unknown) => showToast(errorText(err)),
  );
}

function secondLine(data: Bootstrap, p: Person | undefined): string {
  if (!p) return '';
  const guest = p.guest
    ? p.guestUntil
      ? translate('chat.guestUntil', { date: new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short' }).format(new Date(p.guestUntil)) })
      : translate('common.guest')
    : orgById(data, p.orgId)?.name;
  return [p.title, p.area, guest].filter(Boolean).join(' · ');
}

function MemberRow({ data, c, userId }: { data: Bootstrap; c: Conversation; userId: string }) {
  const p = data.people?.find((x) => x.id === userId);
  const me = userId === data.me.id;
  const name = p?.name ?? (me ? data.me.name : translate('common.participant'));
  const agent = p?.kind === 'agent';
  const admins = c.adminIds;
  const admin = admins?.includes(userId) ?? false;
  const creator = c.createdBy === userId;
  const notDirect = c.kind !== 'direct';
  const showToggle = c.canManage === true && admins !== undefined && notDirect && !agent && !p?.guest && !(admin && creator) && (!me || admin);
  const showRemove = c.canManage === true && !me && !creator && !agent && notDirect;
  const toggle = () => {
    const confirmKey = admin ? 'chat.unmakeAdminConfirm' : 'chat.makeAdminConfirm';
    if (!window.confirm(translate(confirmKey, { name }))) return;
    memberAction(c, () => clientStore.setMemberAdmin(c.id, userId, !admin));
  };
  const remove = () => {
    if (!window.confirm(translate('chat.removeConfirm', { name }))) return;
    memberAction(c, () => clientStore.removeMember(c.id, userId));
  };
  const direct = () => memberAction(c, () => clientStore.openDirect(userId).then((d) => navigate(`/c/${d.id}`)));
  return (
    <li className="details-member" data-member={userId}>
      <PersonAvatar person={p ?? null} size={30} />
      <div className="grow details-member-text">
        <div>
          {name}
          {me ? ` ${translate('common.you')}` : ''}
          {admin ? (
            <span className="tag" title={creator ? translate('chat.creator') : undefined} data-admin-tag>
              {translate('chat.admin')}
            </span>
          ) : null}
          {agent ? <span className="tag">{translate('chat.bot')}</span> : null}
        </div>
        <div className="small muted">{secondLine(data, p)}</div>
      </div>
      {!me && !agent && notDirect ? (
        <button type="button" className="icon-btn" title={translate('common.directMessage')} aria-label={translate('common.directMessage')} onClick={direct}>
          ✉
        </button>
      ) : null}
      {showToggle ? (
        <button
          type="button"
          className="icon-btn"
          data-admin-toggle
          title={translate(admin ? (me ? 'chat.leaveAdmin' : 'chat.unmakeAdmin') : 'chat.makeAdmin')}
          aria-label={translate(admin ? (me ? 'chat.leaveAdmin' : 'chat.unmakeAdmin') : 'chat.makeAdmin')}
          onClick={toggle}
        >
          {admin ? '★' : '☆'}
        </button>
      ) : null}
      {showRemove ? (
        <button type="button" className="icon-btn" data-remove title={translate('chat.remove')} aria-label={translate('chat.remove')} onClick={remove}>
          −
        </button>
      ) : null}
    </li>
  );
}

function scopeText(data: Bootstrap, c: Conversation): string {
  if (c.kind === 'internal') return translate('chat.scopeInternal', { org: orgById(data, c.internalOrgId)?.name ?? '' });
  return translate(c.kind === 'multi' ? 'chat.scopeMulti' : 'chat.scopeGroup');
}

function TasksBlock({ c, guest }: { c: Conversation; guest: boolean }) {
  const issues = useClientStore((s) => s.issues);
  const open = Object.values(issues).filter((i) => i.conversationId === c.id && !isIssueClosed(i)).length;
  return (
    <section className="details-block">
      <div className="row">
        <span className="eyebrow grow">
          {translate('nav.issues')} · {open}
        </span>
        {guest ? null : (
          <button
            type="button"
            className="btn small"
            onClick={() => openNewIssue(c.id)}
          >
            {translate('issue.new')}
          </button>
        )}
      </div>
      <ConversationIssuesList conversationId={c.id} canCreate={!guest} onOpen={(issueId) => openIssueDetail(issueId)} />
    </section>
  );
}

/** The panel where the conversation view has room for it: never in a grid pane or an embedded view. */
export function ConversationDetails({ conversation: c }: { conversation: Conversation }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const direct = c.kind === 'direct';
  const ws = data.workspaces?.find((w) => w.id === c.workspaceId);
  const guest = ws?.myRole === 'guest';
  const muted = isMuted(c);
  const canPhoto = !direct && c.canPost !== false && (c.kind === 'multi' || c.canManage === true);
  const leave = () => {
    if (!window.confirm(translate('chat.leaveConfirm'))) return;
    memberAction(c, () => clientStore.removeMember(c.id, data.me.id).then(() => navigate('/')));
  };
  return (
    <aside className="conv-details" aria-label={translate('chat.details')}>
      <div className="row details-head">
        <h2 className="eyebrow grow">{translate('chat.details')}</h2>
        <button type="button" className="icon-btn" aria-label={translate('common.close')} onClick={() => detailsOpen.set(false)}>
          ×
        </button>
      </div>
      <section className="details-identity">
        {!direct && c.avatarUrl ? <ConversationAvatar c={c} size={72} /> : null}
        <h3>{conversationTitle(data, c)}</h3>
        <p className="small muted">{conversationSubtitle(data, c)}</p>
        {canPhoto ? (
          <div className="row">
            <button type="button" className="btn small" onClick={() => changePhoto(c)}>
              {'📷 '}
              {translate(c.avatarUrl ? 'group.changePhoto' : 'group.addPhoto')}
            </button>
            {c.avatarUrl ? (
              <button type="button" className="btn small" onClick={() => removePhoto(c)}>
                {translate('group.removePhoto')}
              </button>
            ) : null}
          </div>
        ) : null}
      </section>
      <section className="details-block">
        <div className="row">
          <span className={muted ? 'muted' : undefined}>{muted ? '🔕' : '🔔'}</span>
          <div className="grow">
            <div>{translate('mute.switch')}</div>
            <div className="small muted">{muted ? muteStatusText(c) : translate('mute.switchHint')}</div>
          </div>
          <input
            type="checkbox"
            role="switch"
            aria-label={translate('mute.switch')}
            checked={muted}
            onChange={(event) => {
              if (muted) unmuteConversation(c);
              else openContextMenu(...below(event.currentTarget), muteButtonItems(c));
            }}
          />
        </div>
        <button type="button" className="row details-sound" onClick={(event) => openContextMenu(...below(event.currentTarget), chatSoundMenuItem(c).items ?? [])}>
          <span>🎵</span>
          <span className="grow">{translate('sound.chat')}</span>
          <span className="small muted">{soundLabel(c.sound)}</span>
        </button>
      </section>
      {c.canPost !== false ? (
        <>
          <UpcomingEvents conv={c} />
          <TasksBlock c={c} guest={guest} />
        </>
      ) : null}
      {direct ? null : (
        <section className="details-block">
          <div className="eyebrow">{translate('chat.scope')}</div>
          <p className="small">{scopeText(data, c)}</p>
        </section>
      )}
      <section className="details-block">
        <div className="row">
          <span className="eyebrow grow">
            {translate('ws.participants')} · {(c.memberIds ?? []).length}
          </span>
          {c.canManage && !direct ? (
            <button
              type="button"
              className="btn small"
              data-add-people
              onClick={() =>
addPeople.get()?.(c.id)
              }
            >
              {translate('chat.add')}
            </button>
          ) : null}
        </div>
        <ul className="list details-members">
          {(c.memberIds ?? []).map((userId) => (
            <MemberRow key={userId} data={data} c={c} userId={userId} />
          ))}
        </ul>
      </section>
      {detailsSections.entries({ conversation: c }).map(({ id, Section }) => (
        <Suspense key={id} fallback={null}>
          <Section conv={c} />
        </Suspense>
      ))}
      {direct ? null : (
        <button type="button" className="btn small danger details-leave" onClick={leave}>
          {translate('chat.leave')}
        </button>
      )}
    </aside>
  );
}
