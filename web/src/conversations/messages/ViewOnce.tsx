// View-once messages: the bubble in the conversation, which opens the content once in its viewer.
import { useState } from 'react';
import { ApiError } from '../../core/apiError';
import type { Message } from '../../core/entities';
import { viewOnceStateFor } from '../../core/helpers';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { firstName, personById, sessionGuard } from '../../frame/kit';
import { openOverlay, showToast } from '../../frame/overlays';
import { viewOnceKind } from '../../frame/text/messageText';
import type { ViewOnceContent } from './ViewOnceViewer';
import './viewOnce.css';

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function readContent(answer: unknown): ViewOnceContent {
  const fields = isRecord(answer) ? answer : {};
  const list = Array.isArray(fields.attachments) ? fields.attachments.filter(isRecord) : [];
  return {
    body: typeof fields.body === 'string' ? fields.body : '',
    attachments: list
      .filter((a) => typeof a.url === 'string')
      .map((a) => ({ id: String(a.id ?? a.url), kind: typeof a.kind === 'string' ? a.kind : null, url: a.url as string, contentType: typeof a.contentType === 'string' ? a.contentType : null })),
  };
}

/** The kind's text without its leading "①": the bubble draws its own mark. */
const kindText = (m: Message) => translate(`once.${viewOnceKind(m)}`).replace(/^①\s*/, '');

export function ViewOnceMessage({ m }: { m: Message }) {
  const data = useClientStore((s) => s.data);
  const [opening, setOpening] = useState(false);
  const me = data?.me.id ?? '';
  const state = viewOnceStateFor(m, me) ?? 'unopened';
  let status: string;
  if (opening) status = translate('common.loading');
  else if (state === 'sent') {
    const names = (m.openedBy ?? []).map((o) => firstName((data && personById(data, o.userId)?.name) || translate('chat.formerParticipant')));
    status = names.length ? translate('once.seenBy', { names: names.join(', ') }) : translate('once.sent');
  } else status = translate(state === 'opened' ? 'once.opened' : 'once.tapToOpen');

  const open = async () => {
    const sameSession = sessionGuard();
    setOpening(true);
    try {
      // The viewer is fetched first: a failure to fetch it must not spend the one opening.
      const { ViewOnceViewer } = await import('./ViewOnceViewer');
      const content = readContent(await clientStore.openViewOnce(m));
      if (!sameSession()) return;
      const author = (data && personById(data, m.authorId)?.name) || translate('chat.formerParticipant');
      openOverlay((close) => <ViewOnceViewer content={content} author={author} onClose={close} />);
    } catch (error) {
      if (!sameSession()) return;
      if (error instanceof ApiError && (error.code === 'already_opened' || error.code === 'expired')) clientStore.markViewOnceOpened(m);
      showToast(errorText(error));
    } finally {
      setOpening(false);
    }
  };

  return (
    <button type="button" className={`once-bubble is-${state}`} disabled={state !== 'unopened' || opening} onClick={() => void open()}>
      <span className="once-mark" aria-hidden="true">1</span>
      <span className="once-text">
        <b>{kindText(m)}</b>
        <span className="small muted once-status">{status}</span>
      </span>
    </button>
  );
}
