import { useEffect, useMemo, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { byLanguage, errorText, translate } from '../frame/i18n';
import { conversationTitle, PersonAvatar, personById } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { AttachmentsView } from '../files/AttachmentsView';
import { openNewSpaceDialog } from '../groups/openNewSpaceDialog';
import { chosenCommunityId, groupConversations, storeCommunityChoice, textMessagesNewestFirst } from './community/community';
import { messageStamp } from './messageActions';
import { LinkifiedText } from './messageText';
import './community/community.css';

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
        <button type="button" className="btn small" onClick={() => openNewSpaceDialog()}>
          {byLanguage('Crear grupo', 'Create group')}
        </button>
      }
    >
      <p className="muted">
        {byLanguage(
          'Noticias, novedades, fotos y videos cortos de tus grupos. Elige el grupo cuyas novedades quieres ver.',
          'News, updates, photos and short videos from your groups. Choose the group whose updates you want to see.',
        )}
      </p>
      <select
        className="input"
        aria-label={byLanguage('Grupo de comunidad', 'Community group')}
        value={chosen?.id ?? ''}
        onChange={(event) => setChoice(event.target.value || null)}
      >
        <option value="">{byLanguage('Elige un grupo', 'Choose a group')}</option>
        {candidates.map((c) => (
          <option key={c.id} value={c.id}>
            {conversationTitle(data, c)}
          </option>
        ))}
      </select>
      {chosen ? (
        <div className="community-head row">
          <span className="muted grow">
            {`${byLanguage('Visible para los miembros de', 'Visible to the members of')} ${conversationTitle(data, chosen)} · ${(chosen.memberIds ?? []).length}`}
          </span>
          <button type="button" className="btn small primary" onClick={() => navigate(`/c/${chosen.id}`)}>
            {byLanguage('Publicar novedad', 'Publish an update')}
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
                  {byLanguage('Abrir conversación', 'Open conversation')}
                </button>
              </article>
            );
          })}
          {loading && posts.length === 0 ? <p className="muted">{translate('common.loading')}</p> : null}
          {!loading && posts.length === 0 ? <p className="empty">{byLanguage('Todavía no hay novedades.', 'No updates yet.')}</p> : null}
          {history?.hasMore ? (
            <button type="button" className="btn small" disabled={history.loading} onClick={() => void clientStore.loadOlder(chosen.id).catch((err: unknown) => showToast(errorText(err)))}>
              {byLanguage('Novedades anteriores', 'Older updates')}
            </button>
          ) : null}
        </div>
      ) : null}
    </ScreenPage>
  );
}
