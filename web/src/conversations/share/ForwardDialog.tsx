// Forwarding messages to other conversations of the network.
import { useMemo, useState } from 'react';
import type { Bootstrap, Conversation, ForwardedSource, Message } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { attachmentSummaryText, errorText, translate } from '../../frame/i18n';
import { conversationTitle, directPeerId, orgById, PersonAvatar, personById, postableConversations, sessionGuard } from '../../frame/kit';
import { Modal, showToast } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { MemberStack } from '../head/MemberStack';
import { isViewOnce, shownBody } from '../messages/messageActions';
import { authorOf } from './forwardAuthor';

export const maxForwardTargets = 10;
const PREVIEW_LINES = 4;
const LINE_UNITS = 120;
const QUOTE_UNITS = 240;

/** The conversations a forward may go to, newest activity first, without the sources' own. */
export function forwardTargets(data: Bootstrap, sources: readonly Message[], search: string): Conversation[] {
  const own = new Set(sources.map((m) => m.conversationId));
  const q = search.trim().toLowerCase();
  return postableConversations(data)
    .filter((c) => !own.has(c.id) && (q === '' || conversationTitle(data, c).toLowerCase().includes(q)))
    .sort((a, b) => (b.lastMessageAt ?? '').localeCompare(a.lastMessageAt ?? ''));
}

/** A target ticked or unticked; an 11th is ignored. */
export function toggleTarget(chosen: readonly string[], id: string): string[] {
  if (chosen.includes(id)) return chosen.filter((x) => x !== id);
  return chosen.length >= maxForwardTargets ? [...chosen] : [...chosen, id];
}

/** Per target, in the order picked: the comment when there is one, then each source in seq order. */
export async function sendForward(data: Bootstrap, targets: readonly string[], sources: readonly Message[], comment: string): Promise<void> {
  for (const target of targets) {
    if (comment.trim()) await clientStore.send(target, comment);
    for (const m of sources) {
      const forwarded: ForwardedSource = { source: 'brondix', author: authorOf(data, m), sentAt: m.createdAt, fromConversationId: m.conversationId };
      await clientStore.send(target, shownBody(m), null, forwarded, { forwardAttachmentIds: (m.attachments ?? []).map((a) => a.id) });
    }
  }
}

function Preview({ data, sources }: { data: Bootstrap; sources: readonly Message[] }) {
  if (sources.length === 1) {
    const m = sources[0];
    const list = m.attachments ?? [];
    const images = list.filter((a) => (a.contentType ?? '').startsWith('image/')).length;
    const videos = list.filter((a) => (a.contentType ?? '').startsWith('video/')).length;
    const body = shownBody(m);
    return (
      <blockquote className="fwd-preview">
        {body ? <span className="fwd-quote">“{cutCodeUnits(body, QUOTE_UNITS)}”</span> : null}
        {list.length ? <span className="muted"> {attachmentSummaryText({ count: list.length, images, videos, firstName: list[0].name })}</span> : null}
        <span className="muted"> — {authorOf(data, m) ?? translate('chat.formerParticipant')}</span>
      </blockquote>
    );
  }
  return (
    <div className="fwd-preview">
      {sources.slice(0, PREVIEW_LINES).map((m) => {
        const body = shownBody(m);
        return (
          <div key={m.id} className="fwd-line ellipsis">
            <b>{authorOf(data, m) ?? translate('chat.formerParticipant')}</b>
            {' · '}
            {body ? cutCodeUnits(body, LINE_UNITS) : m.attachments?.length ? `📎 ${m.attachments[0].name}` : ''}
          </div>
        );
      })}
      {sources.length > PREVIEW_LINES ? <div className="muted small">{translate('fwd.andMore', { n: sources.length - PREVIEW_LINES })}</div> : null}
    </div>
  );
}

function ForwardTarget({ data, c, checked, onToggle }: { data: Bootstrap; c: Conversation; checked: boolean; onToggle: () => void }) {
  const peer = c.kind === 'direct' ? personById(data, directPeerId(data, c) ?? '') : null;
  const peerLine = peer ? [peer.title, peer.orgId ? orgById(data, peer.orgId)?.name : null].filter(Boolean).join(' · ') : '';
  const workspace = c.workspaceId ? data.workspaces?.find((w) => w.id === c.workspaceId)?.name : null;
  return (
    <label className={`fwd-target${checked ? ' is-checked' : ''}`} data-cid={c.id}>
      <input type="checkbox" checked={checked} onChange={onToggle} />
      {c.kind === 'direct' ? <PersonAvatar person={peer} size={26} /> : c.kind === 'multi' ? <MemberStack c={c} /> : <span className="fwd-hash" aria-hidden="true">{c.kind === 'internal' ? '◌' : '#'}</span>}
      <span className="grow">
        <span className="fwd-title ellipsis">{conversationTitle(data, c)}</span>
        <span className="small muted ellipsis">{c.kind === 'direct' ? peerLine : (workspace ?? translate('chat.groupChat'))}</span>
      </span>
    </label>
  );
}

export function ForwardDialog({ sources, onClose }: { sources: readonly Message[]; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const list = useMemo(() => sources.filter((m) => !m.deletedAt && !isViewOnce(m)).sort((a, b) => a.seq - b.seq), [sources]);
  const [search, setSearch] = useState('');
  const [chosen, setChosen] = useState<string[]>([]);
  const [comment, setComment] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const targets = useMemo(() => (data ? forwardTargets(data, list, search) : []), [data, list, search]);
  if (!data || list.length === 0) return null;

  const send = async () => {
    setSending(true);
    setError(null);
    const sameSession = sessionGuard();
    try {
      await sendForward(data, chosen, list, comment);
    } catch (failure) {
      if (!sameSession()) return;
      setSending(false);
      setError(errorText(failure));
      showToast(errorText(failure));
      return;
    }
    if (chosen.length === 1) {
      const target = chosen[0];
      showToast(translate('toast.sent'), { label: translate('lin.open'), run: () => navigate(`/c/${target}`) });
    } else {
      showToast(translate('fwd.sentMany', { n: chosen.length }));
    }
    onClose();
  };

  return (
    <Modal title={list.length > 1 ? translate('fwd.titleMany', { n: list.length }) : translate('fwd.title')} onClose={onClose}>
      <div className="fwd-dialog">
        <Preview data={data} sources={list} />
        <input className="input" type="search" placeholder={translate('fwd.search')} value={search} onChange={(event) => setSearch(event.target.value)} autoFocus />
        <div className="fwd-targets">
          {targets.length === 0 ? <p className="muted small">{translate('fwd.none')}</p> : null}
          {targets.map((c) => (
            <ForwardTarget key={c.id} data={data} c={c} checked={chosen.includes(c.id)} onToggle={() => setChosen((now) => toggleTarget(now, c.id))} />
          ))}
        </div>
        <textarea className="input" rows={2} placeholder={translate('fwd.comment')} value={comment} onChange={(event) => setComment(event.target.value)} />
        {error ? <p className="error small">{error}</p> : null}
        <div className="modal-actions">
          <button type="button" className="btn primary fwd-send" disabled={chosen.length === 0 || sending} onClick={() => void send()}>
            {chosen.length > 1 ? translate('fwd.sendMany', { n: chosen.length }) : translate('fwd.send')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
