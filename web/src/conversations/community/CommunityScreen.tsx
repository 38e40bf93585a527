import { useEffect, useMemo, useState } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { conversationTitle, PersonAvatar, personById } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { ScreenPage } from '../../frame/screens/ScreenPage';
import { AttachmentsView } from '../../files';
import { chosenCommunityId, groupConversations, storeCommunityChoice, textMessagesNewestFirst } from './community';
import { messageStamp } from '../messages/messageActions';
import { LinkifiedText } from '../../frame/text/messageText';
import './community.css';
import { newSpace } from '../../frame/extensions';

const NO_MESSAGES: never[] = [];

/** The page of the route `community`: the news of one chosen group. */
export function CommunityScreen() {
  const data = useClientStore((s) => s.data);
  const userId = data?.me.id ?? null;
  const candidates = useMemo(() => groupConversations(data?.conversations ?? []), [data?.conversations]);
  const [choice, setChoice] = useState<string | null>(null);
  const chosenId = choice ?? (userId ? chosenCommunityId(userId, candidates) : null);
  const chosen = candidates.find((c) => c.id === chosenId) ?? null;
  const history = useClientStore((s) => (chosen ? s.conversations[chosen.id] : undefined));
  const posts = useMemo(() => textMessagesNewestFirst(history?.messages ?? NO_MESSAGES), [history?.messages]);
  const [error, setError] = useState<string | null>(null);

  const openId = chosen?.id ?? null;
  useEffect(() => {
    if (!userId || !openId) return;
    storeCommunityChoice(userId, openId);
    setError(null);
    clientStore.openConversation(openId).catch((err: unknown) => {
      const text = errorText(err);
      setError(text);
      showToast(text);
    });
  }, [userId, openId]);

  if (!data) return null;
  const loading = history?.loading ?? Boolean(chosen);

  return (
    <ScreenPage
      title={translate('nav.community')}
      actions={
        <button type="button" className="btn small" onClick={() => newSpace.get()?.()}>
          {translate('community.createGroup')}
        </button>
      }
    >
      <p className="muted">
        {translate('community.newsUpdatesPhotos')}
      </p>
      <select
        className="input"
        aria-label={translate('community.communityGroup')}
        value={chosen?.id ?? ''}
        onChange={(event) => setChoice(event.target.value || null)}
      >
        <option value="">{translate('community.chooseGroup')}</option>
        {candidates.map((c) => (
          <option key={c.id} value={c.id}>
            {conversationTitle(data, c)}
          </option>
        ))}
      </select>
      {chosen ? (
        <div className="community-head row">
          <span className="muted grow">
            {`${translate('community.visibleMembers')} ${conversationTitle(data, chosen)} · ${(chosen.memberIds ?? []).length}`}
          </span>
          <button type="button" className="btn small primary" onClick={() => navigate(`/c/${chosen.id}`)}>
            {translate('community.publishUpdate')}
          </button>
        </div>
      ) : null}
      {error ? <p className="error">{error}</p> : null}
      {chosen ? (
        <div className="community-posts">
          {posts.map((m) => {
            const author = personById(data, m.authorId);
            return (
              <article key={m.id} className="card community-post" data-seq={m.seq}>
                <div className="row">
                  <PersonAvatar person={author} size={28} />
                  <b className="grow">{author?.name ?? translate('chat.formerParticipant')}</b>
                  <span className="muted small">{messageStamp(m.createdAt)}</span>
                </div>
                <div className="community-body">
                  <LinkifiedText text={m.displayBody ?? m.body} />
                </div>
                {m.attachments?.length ? <AttachmentsView list={m.attachments} conversationId={m.conversationId} /> : null}
                <button type="button" className="btn small ghost" onClick={() => navigate(`/c/${chosen.id}?m=${m.seq}`)}>
                  {translate('community.openConversation')}
                </button>
              </article>
            );
          })}
          {loading && posts.length === 0 ? <p className="muted">{translate('common.loading')}</p> : null}
          {!loading && posts.length === 0 ? <p className="empty">{translate('community.noUpdatesYet')}</p> : null}
          {history?.hasMore ? (
            <button type="button" className="btn small" disabled={history.loading} onClick={() => void clientStore.loadOlder(chosen.id).catch((err: unknown) => showToast(errorText(err)))}>
              {translate('community.olderUpdates')}
            </button>
          ) : null}
        </div>
      ) : null}
    </ScreenPage>
  );
}
