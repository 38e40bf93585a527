// Tagging a message with a topic: the submenu of the message menu, the menu under a tag, and the toast
// that can put the previous topic back.
import type { Message, Topic } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { openContextMenu, showToast, type MenuItem } from '../../frame/overlays';
import { openTopicEditor } from './topicDialogs';
import { byPosition } from './topicRules';

const TAG_UNDO_MS = 4500;

/** Sets the message's topic and offers to undo it; the undo's own failure is left silent. */
async function tagMessage(message: Message, topicId: string | null, topics: readonly Topic[]): Promise<void> {
  const previous = message.topicId ?? null;
  try {
    const tagged = await clientStore.setMessageTopic(message, topicId);
    const name = topics.find((t) => t.id === topicId)?.name ?? '';
    showToast(topicId ? translate('topic.tagged', { name }) : translate('topic.untagged'), {
      label: translate('issue.undo'),
      run: () => void clientStore.setMessageTopic(tagged, previous).catch(() => undefined),
    }, TAG_UNDO_MS);
  } catch (failure) {
    showToast(errorText(failure));
  }
}

/** The active topics to choose from, the current one ticked, then "none" when there is a current one. */
export function topicChoices(currentId: string | null | undefined, topics: readonly Topic[], choose: (topicId: string | null) => void): MenuItem[] {
  return [
    ...byPosition(topics).map((t) => ({ label: `${t.icon ?? '#'} ${t.name}${t.id === currentId ? '  ✓' : ''}`, onSelect: () => choose(t.id) })),
    ...(currentId ? [{ divider: true }, { label: translate('topic.none'), icon: '⌫', onSelect: () => choose(null) }] : []),
  ];
}

const messageChoices = (message: Message, topics: readonly Topic[]) => topicChoices(message.topicId, topics, (topicId) => void tagMessage(message, topicId, topics));

/** The "🏷" item of the message menu, or null when the conversation has no active topic. */
export function messageTopicMenu(message: Message, topics: readonly Topic[]): MenuItem | null {
  if (byPosition(topics).length === 0) return null;
  return { label: translate('topic.set'), icon: '🏷', items: messageChoices(message, topics) };
}

/** The topics under the anchor with a way to a new one; the editor at once when there is no active topic. */
export function setTopicFromMenu(anchor: Element, message: Message, topics: readonly Topic[]): void {
  const createAndTag = () => openTopicEditor(message.conversationId, topics, (created) => void tagMessage(message, created.id, [...topics, created]));
  if (byPosition(topics).length === 0) {
    createAndTag();
    return;
  }
  const box = anchor.getBoundingClientRect();
  openContextMenu(box.left, box.bottom + 4, [...messageChoices(message, topics), { divider: true }, { label: translate('topic.newTitle'), icon: '＋', onSelect: createAndTag }]);
}
