import { useEffect, useState } from 'react';
import type { LinkRecord } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import { navigate } from '../../frame/router';
import { ScreenPage } from '../../frame/screens/ScreenPage';
import { LinkRow } from './LinkRow';
import { ReadingPanel } from '../view/ReadingPanel';
import { useLinkPages } from './linkPages';
import { usePendingSavedCount } from './savedLinks';
import './links.css';

type Tab = 'pending' | 'seen';

/** Whether a link answered after a change still belongs under the tab. */
const belongs = (tab: Tab, l: LinkRecord) => Boolean(l.savedAt) && (tab === 'seen') === Boolean(l.seenAt);

/** The links saved to watch later, pending and seen apart, under the reading list of WhatsApp links. */
export function SavedLinksScreen() {
  const data = useClientStore((s) => s.data);
  const pending = usePendingSavedCount();
  const [tab, setTab] = useState<Tab>('pending');
  const { links, setLinks, hasMore, load } = useLinkPages((before) => clientStore.listSavedLinks(tab, before));
  useEffect(() => {
    setLinks(null);
    load();
  }, [tab, load, setLinks]);

  const changed = (l: LinkRecord) => setLinks((held) => (held ?? []).flatMap((x) => (x.id !== l.id ? [x] : belongs(tab, l) ? [l] : [])));
  return (
    <ScreenPage title={`🔖 ${translate('nav.saved')}`}>
      <p className="hint">{translate('link.savedIntro')}</p>
      <ReadingPanel onChanged={() => load()} />
      <div className="row saved-tabs" role="tablist">
        <button type="button" role="tab" aria-selected={tab === 'pending'} className={`chip${tab === 'pending' ? ' is-on' : ''}`} onClick={() => setTab('pending')}>
          {translate('link.pending')}
          {pending > 0 ? ` · ${pending}` : ''}
        </button>
        <button type="button" role="tab" aria-selected={tab === 'seen'} className={`chip${tab === 'seen' ? ' is-on' : ''}`} onClick={() => setTab('seen')}>
          {translate('link.seenTab')}
        </button>
      </div>
      <div className="links-list saved-list">
        {links === null ? <p className="muted">{translate('common.loading')}</p> : null}
        {links?.length === 0 ? <p className="empty">{translate(tab === 'pending' ? 'link.savedEmpty' : 'link.seenEmpty')}</p> : null}
        {data
          ? links?.map((l) => (
              <LinkRow key={l.id} d={data} l={l} showConv onChange={changed} onJump={(link) => navigate(`/c/${link.conversationId}?m=${link.messageSeq}`)} />
            ))
          : null}
        {hasMore && links?.length ? (
          <button type="button" className="link-btn small" onClick={() => load(links[links.length - 1].savedAt ?? undefined)}>
            {translate('link.more')}
          </button>
        ) : null}
      </div>
    </ScreenPage>
  );
}
