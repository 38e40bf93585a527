// The links shared in a conversation: by kind and text, a page at a time, with the conversation's
// preview mode; a searched address nobody shared yet can be sent from here.
import { useEffect, useState } from 'react';
import type { Conversation } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { LinkRow } from './LinkRow';
import { chooseLinkPreviewMode, linkPreviewModes } from './linkPreviewMode';
import { useLinkPages } from './linkPages';
import './links.css';

const KINDS = ['all', 'video', 'social', 'article', 'doc', 'other'] as const;
type Kind = (typeof KINDS)[number];
const SEARCH_DELAY_MS = 250;
const SINGLE_LINK = /^https?:\/\/[^\s<>"'`]+$/i;

export interface LinksDialogProps {
  conv: Conversation;
  onJump: (seq: number) => void;
  onClose: () => void;
}

export function LinksDialog({ conv, onJump, onClose }: LinksDialogProps) {
  const data = useClientStore((s) => s.data);
  const mode = useClientStore((s) => s.data?.conversations.find((c) => c.id === conv.id)?.linkPreviews) ?? conv.linkPreviews ?? 'large';
  const [search, setSearch] = useState('');
  const [kind, setKind] = useState<Kind>('all');
  const q = search.trim();
  const { links, hasMore, load } = useLinkPages((before) => clientStore.listLinks(conv.id, { kind, q: q || undefined, before }));
  useEffect(() => {
    if (!q) {
      load();
      return;
    }
    const timer = setTimeout(() => load(), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [kind, q, load]);

  if (!data) return null;
  const canShare = SINGLE_LINK.test(q) && conv.canPost !== false;
  const share = () => {
    clientStore.send(conv.id, q).then(
      () => {
        showToast(translate('link.shared'));
        onClose();
      },
      (error: unknown) => showToast(errorText(error)),
    );
  };
  return (
    <Modal title={translate('bar.linksTitle')} onClose={onClose}>
      <div className="links-dialog">
        <input type="search" className="input" placeholder={translate('link.searchPh')} aria-label={translate('link.searchPh')} value={search} onChange={(event) => setSearch(event.target.value)} />
        <div className="row" role="tablist">
          {KINDS.map((k) => (
            <button key={k} type="button" role="tab" aria-selected={kind === k} className={`chip${kind === k ? ' is-on' : ''}`} onClick={() => setKind(k)}>
              {translate(`link.filter.${k}`)}
            </button>
          ))}
        </div>
        <div className="links-list">
          {links === null ? <p className="muted">{translate('common.loading')}</p> : null}
          {links?.length === 0 ? (
            <div className="links-empty">
              <p className="muted">{translate(q || kind !== 'all' ? 'link.noMatch' : 'link.empty')}</p>
              {canShare ? (
                <button type="button" className="btn small accent links-share" onClick={share}>
                  ↗ {translate('link.shareHere')}
                </button>
              ) : null}
            </div>
          ) : null}
          {links?.map((l) => (
            <LinkRow key={l.id} d={data} l={l} onJump={(link) => {
              onClose();
              onJump(link.messageSeq);
            }} />
          ))}
          {hasMore && links?.length ? (
            <button type="button" className="link-btn small" onClick={() => load(links[links.length - 1].createdAt)}>
              {translate('link.more')}
            </button>
          ) : null}
        </div>
        <div className="links-foot small">
          <span className="muted">{translate('link.previewMode')}</span>
          {linkPreviewModes.map((m) => (
            <button key={m} type="button" className={`chip${m === mode ? ' is-on' : ''}`} aria-pressed={m === mode} onClick={() => chooseLinkPreviewMode(conv.id, m)}>
              {translate(`link.mode.${m}`)}
            </button>
          ))}
          <span className="grow" />
          <button type="button" className="link-btn small" onClick={() => {
            onClose();
            navigate('/ver-despues');
          }}>
            🔖 {translate('link.openSaved')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
