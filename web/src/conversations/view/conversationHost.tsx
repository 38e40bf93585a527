// What a conversation offers the assistant's side panel: its composer for a draft, a task or a reminder
// started from a message, and a direct chat with someone the assistant names.
import { useEffect, useMemo } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { uniqueNameMatch } from '../../frame/kit/nameMatch';
import { openOverlayAsync, showToast } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { writeDraft } from '../composer/composerText';
import { offerComposerDraft } from '../messages/offeredDrafts';
import { loadNewIssueDialog } from '../../tasks';

export interface HostTask {
  messageId?: string;
  title?: string;
  assigneeName?: string;
  due?: string;
}

export interface HostReminder {
  messageId?: string;
  title?: string;
  due?: string;
}

export interface ConversationHost {
  useDraft(text: string): void;
  task(task: HostTask): Promise<void>;
  reminder(reminder: HostReminder): Promise<void>;
  messagePerson(name: string, text: string): Promise<void>;
}

export function conversationHost(conversationId: string): ConversationHost {
  return {
    useDraft(text) {
      offerComposerDraft(conversationId, text);
    },
    async task({ messageId, title, assigneeName, due }) {
      const { NewIssueDialog } = await loadNewIssueDialog();
      await openOverlayAsync((close) => (
        <NewIssueDialog conversationId={conversationId} originMessageId={messageId} defaultTitle={title} defaultAssigneeName={assigneeName} defaultDue={due} onClose={close} />
      ));
    },
    async reminder({ messageId, title, due }) {
      const state = clientStore.getState();
      const conv = state.data?.conversations.find((c) => c.id === conversationId);
      if (!conv) return;
      const message = messageId ? (state.conversations[conversationId]?.messages.find((m) => m.id === messageId) ?? null) : null;
      const { ReminderDialog } = await import('../schedule/reminders');
      await openOverlayAsync((close) => <ReminderDialog conv={conv} message={message} defaultNote={title} defaultDate={due} onClose={close} />);
    },
    async messagePerson(name, text) {
      const data = clientStore.getState().data;
      const people = (data?.people ?? []).filter((p) => (p.kind ?? 'human') === 'human' && p.id !== data?.me.id);
      const person = uniqueNameMatch(people, name);
      if (!person) {
        showToast(translate('qxs.personMissing', { name }));
        return;
      }
      try {
        const direct = await clientStore.openDirect(person.id);
        writeDraft(direct.id, text);
        navigate(`/c/${direct.id}`);
      } catch (failure) {
        showToast(errorText(failure));
      }
    },
  };
}

const shown = new Map<string, ConversationHost>();

/** The host of the conversation on screen, for the side panel that opens over it. */
export function currentConversationHost(conversationId: string): ConversationHost | null {
  return shown.get(conversationId) ?? null;
}

/** Makes the conversation's host and keeps it as the current one while the view shows that conversation. */
export function useConversationHost(conversationId: string): ConversationHost {
  const host = useMemo(() => conversationHost(conversationId), [conversationId]);
  useEffect(() => {
    shown.set(conversationId, host);
    return () => {
      if (shown.get(conversationId) === host) shown.delete(conversationId);
    };
  }, [conversationId, host]);
  return host;
}
