// The dialogs of a conversation's topics, each fetched when first opened.
import type { Topic } from '../../core/entities';
import { openOverlayFrom } from '../../frame/overlays';

/** Opens the editor for a new topic of the conversation, or on `edit` when given. */
export function openTopicEditor(conversationId: string, topics: readonly Topic[], onCreated?: (topic: Topic) => void, edit?: Topic): void {
  void openOverlayFrom(
    () => import('./TopicEditorDialog'),
    (dialog, close) => <dialog.TopicEditorDialog conversationId={conversationId} list={topics} onClose={close} onCreated={onCreated} edit={edit} />,
  );
}

/** `list` holds the conversation's topics, archived included. */
export function openArchivedTopics(list: readonly Topic[]): void {
  void openOverlayFrom(() => import('./ArchivedTopicsDialog'), (dialog, close) => <dialog.ArchivedTopicsDialog list={list} onClose={close} />);
}
