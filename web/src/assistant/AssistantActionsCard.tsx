import { memo, useState } from 'react';
import type { Message } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { firstName, personById, PersonAvatar, useSessionGuard } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { isActionsBody, parseActionsPayload, type ProposedAction, type QxActionsPayload } from './assistantRules';
import { ProposedActionCard } from './ProposedActionCard';
import './assistant.css';

export interface AssistantActionsCardProps {
  messageId: string;
  conversationId: string;
  p: QxActionsPayload;
}

type Override = Partial<ProposedAction>;

/** The actions an assistant message proposes: runnable for their addressee, read-only lines for others. */
export function AssistantActionsCard({ messageId, conversationId, p }: AssistantActionsCardProps) {
  const me = useClientStore((s) => s.data?.me.id ?? '');
  const addressee = useClientStore((s) => (s.data ? personById(s.data, p.forUserId)?.name ?? '' : ''));
  // What this screen changed, by action; the service's later edits show through every other field.
  const [overrides, setOverrides] = useState<ReadonlyMap<string, Override>>(new Map());
  const change = (id: string, fields: Override) =>
    setOverrides((map) => new Map(map).set(id, { ...map.get(id), ...fields }));
  const askNow = useSessionGuard();

  if (p.forUserId !== me) {
    const first = firstName(addressee);
    return (
      <ul className="qx-others small muted">
        {p.actions.map((a) => (
          <li key={a.id}>
            {translate('qx.forOther', { name: first })}: {a.target} · {a.text}
          </li>
        ))}
      </ul>
    );
  }

  const say = (text: string) => clientStore.send(conversationId, text).catch((error: unknown) => showToast(errorText(error)));
  const run = async (a: ProposedAction, text?: string) => {
    if (!a.token) return;
    change(a.id, { status: 'done', error: null, ...(text ? { text } : {}) });
    const current = askNow();
    try {
      await clientStore.request('/assistant/run', { method: 'POST', json: { token: a.token, ...(text ? { text } : {}), messageId, actionId: a.id } });
    } catch (error) {
      if (current()) change(a.id, { status: 'failed', error: errorText(error) });
    }
  };
  const undo = async (a: ProposedAction) => {
    if (!a.undoToken) return;
    const current = askNow();
    try {
      await clientStore.request('/assistant/run', { method: 'POST', json: { token: a.undoToken, messageId, actionId: a.id } });
      if (current()) change(a.id, { status: 'undone', undoToken: undefined });
    } catch (error) {
      if (current()) change(a.id, { error: errorText(error) });
    }
  };
  const discard = (a: ProposedAction) => {
    change(a.id, { status: 'failed', error: translate('ai.discarded') });
    clientStore.request('/assistant/actions/discard', { method: 'POST', json: { messageId, actionId: a.id } }).catch(() => {});
  };

  return (
    <div className="qx-cards">
      {p.actions.map((payloadAction) => {
        const a: ProposedAction = { ...payloadAction, ...overrides.get(payloadAction.id) };
        return (
          <ProposedActionCard
            key={a.id}
            a={a}
            onRun={(text) => void run(a, text)}
            onUndo={() => void undo(a)}
            onDiscard={() => discard(a)}
            onOpen={() => a.link && navigate(a.link)}
            onRedo={() => void say(translate('ai.redoAsk', { name: a.target }))}
          />
        );
      })}
      {p.suggestions?.length ? (
        <div className="qx-prompts">
          {p.suggestions.map((s) => (
            <button key={s} type="button" className="qx-chip" onClick={() => void say(s)}>
              {s}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}

/** Whether a message of the conversation is the assistant's actions payload rather than text. */
export function isAssistantActionsMessage(m: Message, assistantId: string): boolean {
  return m.authorId === assistantId && !m.deletedAt && isActionsBody(m.body);
}

/** An assistant message that proposes actions, in the place of its text; nothing when its body does not parse. */
export const AssistantActionsMessage = memo(function AssistantActionsMessage({ m }: { m: Message }) {
  const known = useClientStore((s) => (s.data ? personById(s.data, m.authorId ?? '') : null));
  const assistant = known ?? { id: m.authorId ?? '', name: 'qx', kind: 'agent' as const };
  const payload = parseActionsPayload(m.body);
  if (!payload) return null;
  return (
    <div id={`msg-${m.conversationId}-${m.seq}`} data-mid={m.id} data-seq={m.seq} className="msg qx-message">
      <div className="msg-gutter">
        <PersonAvatar person={assistant} size={34} />
      </div>
      <div className="msg-main">
        <AssistantActionsCard messageId={m.id} conversationId={m.conversationId} p={payload} />
      </div>
    </div>
  );
});
