// Adding people to a conversation: those who may already join are ticked; anyone else is invited by
// e-mail or with a share link of the chosen kind.
import { useMemo, useRef, useState } from 'react';
import type { Bootstrap, Conversation } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLanguage, translate } from '../frame/i18n';
import { conversationTitle, copyText, orgById } from '../frame/kit';
import { Modal } from '../frame/overlays';
import { addCandidates, filterPeople, invitableKinds, inviteRequest, isInviteEmail, shareLinkCache, type History, type InviteKind, type InviteTarget } from './invitationRules';
import { copyCode, expiryDate, PeopleChecklist, Segments, shareText, useBusyRunner, usePicked } from './inviteParts';
import { ConversationPendingInvitations } from './PendingInvitations';

const kindLabel = (k: InviteKind) => (k.kind === 'guest' ? translate('add.guest') : translate('add.from', { name: k.name ?? '' }));

function kindHint(k: InviteKind): string {
  if (k.kind === 'guest') return translate('add.hintGuest');
  return translate(k.kind === 'mine' ? 'add.hintMine' : 'add.hintOther', { org: k.name ?? '' });
}

/** Sends one invitation through the scope its body names. */
async function sendInvitation(kind: InviteKind, workspaceId: string, c: Conversation, history: History, target: InviteTarget) {
  const { scope, id, body } = inviteRequest(kind, workspaceId, c.id, history, currentLanguage(), target);
  return scope === 'organizations' ? clientStore.createOrgInvitation(id, body) : clientStore.createInvitation(id, body);
}

export function AddPeopleDialog({ conversationId, onClose }: { conversationId: string; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const conv = data?.conversations.find((c) => c.id === conversationId);
  if (!data || !conv) return null;
  return <AddPeopleForm data={data} conv={conv} onClose={onClose} />;
}

interface Copied {
  date: string;
  code: string | null;
  text: string;
}

function AddPeopleForm({ data, conv, onClose }: { data: Bootstrap; conv: Conversation; onClose: () => void }) {
  const candidates = useMemo(() => addCandidates(data, conv), [data, conv]);
  const invitable = useMemo(() => invitableKinds(data, conv), [data, conv]);
  const orgName = (id: string | null | undefined) => orgById(data, id)?.name ?? '';
  const [search, setSearch] = useState('');
  const [byEmail, setByEmail] = useState(false);
  const [history, setHistory] = useState<History>('now');
  const [kindKey, setKindKey] = useState(invitable.initial ?? '');
  const [emailKindKey, setEmailKindKey] = useState(invitable.initial ?? '');
  const [copied, setCopied] = useState<Copied | null>(null);
  const [sent, setSent] = useState<Map<string, boolean>>(new Map());
  const [reload, setReload] = useState(0);
  const { picked, toggle } = usePicked();
  const adding = useBusyRunner();
  const inviting = useBusyRunner();
  const searchRef = useRef<HTMLInputElement>(null);
  const multi = conv.kind === 'multi';
  const title = conversationTitle(data, conv);
  const matches = useMemo(() => filterPeople(candidates, search, orgName), [candidates, search]);
  const address = search.trim().toLowerCase();
  const emailRow = isInviteEmail(address) && matches.length === 0 && invitable.canInvite && !multi;
  const kindOf = (key: string) => invitable.kinds.find((k) => k.key === key) ?? invitable.kinds[0]!;
  const hasMine = invitable.kinds.some((k) => k.key === 'mine');
  const offered = new Set(candidates.map((p) => p.id));
  const count = [...picked].filter((id) => offered.has(id)).length;

  const changeSearch = (text: string) => {
    setSearch(text);
    setCopied(null);
  };
  const add = () =>
    adding.run(async () => {
      await clientStore.addMembers(conv.id, [...picked].filter((id) => offered.has(id)), history);
      onClose();
    });
  const invite = () =>
    inviting.run(async () => {
      const answer = await sendInvitation(kindOf(emailKindKey), invitable.workspaceId!, conv, history, { email: address });
      setSent((old) => new Map(old).set(address, answer.emailSent));
      setReload((n) => n + 1);
    });
  const copyLink = () =>
    inviting.run(async () => {
      const kind = kindOf(kindKey);
      const key = shareLinkCache.key(kind, conv.id, history);
      let link = shareLinkCache.get(key);
      if (!link) {
        const answer = await sendInvitation(kind, invitable.workspaceId!, conv, history, { link: true });
        link = { url: answer.url, code: answer.code ?? null, expiresAt: answer.expiresAt };
        shareLinkCache.set(key, link);
      }
      const text = shareText(title, link.url, link.code);
      await copyText(text);
      setCopied({ date: expiryDate(link.expiresAt), code: link.code, text: link.code ? text : link.url });
    });
  const canShareHere = typeof navigator.share === 'function' && window.matchMedia?.('(pointer: coarse)').matches === true;
  const sentHere = sent.get(address);

  return (
    <Modal title={translate('dlg.addToGroup')} onClose={onClose}>
      <div className="row">
        <input
          ref={searchRef}
          className="input grow"
          value={search}
          autoFocus
          placeholder={translate(byEmail ? 'add.searchEmail' : 'add.search')}
          aria-label={translate(byEmail ? 'add.searchEmail' : 'add.search')}
          onChange={(event) => changeSearch(event.target.value)}
        />
        {search ? (
          <button
            type="button"
            className="icon-btn"
            aria-label={translate('common.close')}
            onClick={() => {
              changeSearch('');
              searchRef.current?.focus();
            }}
          >
            ×
          </button>
        ) : null}
      </div>
      {emailRow ? (
        <div className="row invite-email-row" data-invite-email>
          <span className="grow">✉ {translate('add.inviteEmail', { email: address })}</span>
          {sentHere === undefined ? (
            <>
              <select className="input" aria-label={translate('add.type')} value={emailKindKey} onChange={(event) => setEmailKindKey(event.target.value)}>
                {invitable.kinds.map((k) => (
                  <option key={k.key} value={k.key}>
                    {kindLabel(k)}
                  </option>
                ))}
              </select>
              <button type="button" className="btn small primary" disabled={inviting.busy} onClick={() => void invite()}>
                {translate(inviting.busy ? 'common.wait' : 'add.send')}
              </button>
            </>
          ) : (
            <span className="tag">{translate('add.pendingTag')}</span>
          )}
        </div>
      ) : null}
      {sentHere === true ? <p role="status">{translate('add.sent', { email: address })}</p> : null}
      {sentHere === false ? <p className="error">{translate('dlg.emailFailed', { email: address })}</p> : null}
      {search.trim() && matches.length === 0 && !isInviteEmail(address) && candidates.length > 0 ? <p className="hint">{translate('add.noMatch')}</p> : null}
      <PeopleChecklist people={matches} picked={picked} onToggle={toggle} line={(p) => (p.guest ? translate('common.guest') : orgName(p.orgId))} />
      <Segments
        label={translate('dlg.seeHistoryPl')}
        value={history}
        onChange={(next) => {
          setHistory(next);
          setCopied(null);
        }}
        options={[
          ['now', translate('dlg.seeNewPl')],
          ['all', translate('dlg.seeHistoryPl')],
        ]}
      />
      {candidates.length > 0 ? (
        <div className="modal-actions">
          <button type="button" className="btn primary" disabled={count === 0 || adding.busy} onClick={() => void add()}>
            {count === 0 ? translate('dlg.add') : translate('add.addN', { n: count })}
          </button>
        </div>
      ) : null}
      {adding.error ? <p className="error">{adding.error}</p> : null}
      {multi ? null : (
        <section className="add-new" aria-label={translate('add.newTitle')}>
          <div className="eyebrow">{translate('add.newTitle')}</div>
          {!invitable.canInvite ? (
            <p className="hint">{translate('add.onlyMembers')}</p>
          ) : (
            <>
              <div className="seg" role="radiogroup" aria-label={translate('add.type')}>
                {invitable.kinds.map((k) => (
                  <button
                    key={k.key}
                    type="button"
                    role="radio"
                    aria-checked={kindKey === k.key}
                    className={kindKey === k.key ? 'on' : undefined}
                    onClick={() => {
                      setKindKey(k.key);
                      setEmailKindKey(k.key);
                      setCopied(null);
                    }}
                  >
                    {kindLabel(k)}
                  </button>
                ))}
              </div>
              <p className="hint">{kindHint(kindOf(kindKey))}</p>
              <div className="row">
                <button
                  type="button"
                  className="btn small"
                  onClick={() => {
                    setByEmail(true);
                    searchRef.current?.focus();
                  }}
                >
                  ✉ {translate('add.byEmail')}
                </button>
                <button type="button" className="btn small" disabled={inviting.busy} onClick={() => void copyLink()}>
                  🔗 {translate('add.copyLink')}
                </button>
                {copied && canShareHere ? (
                  <button type="button" className="btn small" onClick={() => void navigator.share({ title: 'tolmur', text: copied.text }).catch(() => undefined)}>
                    {translate('add.share')}
                  </button>
                ) : null}
              </div>
              {copied ? (
                <div className="small" role="status" data-copied-link>
                  {translate('add.copied', { date: copied.date })}
                  {copied.code ? (
                    <>
                      {' · '}
                      {translate('add.code', { code: copied.code })}{' '}
                      <button type="button" className="btn small" onClick={() => copyCode(copied.code!)}>
                        {translate('share.copyCode')}
                      </button>
                    </>
                  ) : null}
                </div>
              ) : null}
            </>
          )}
          {inviting.error ? <p className="error">{inviting.error}</p> : null}
          {invitable.workspaceId ? (
            <ConversationPendingInvitations
              conversationId={conv.id}
              workspaceId={invitable.workspaceId}
              orgId={hasMine ? (invitable.kinds.find((k) => k.key === 'mine')?.orgId ?? null) : null}
              reload={reload}
            />
          ) : null}
        </section>
      )}
    </Modal>
  );
}
