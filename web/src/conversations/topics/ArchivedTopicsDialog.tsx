// Archived topics of a conversation, each with its restore button while there is room among the active.
import { useState } from 'react';
import type { Topic } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { Modal, showToast } from '../../frame/overlays';
import { activeTopics } from './topics';
import { maxActiveTopics } from './topicRules';
import './topics.css';

export interface ArchivedTopicsDialogProps {
  /** The conversation's topics, archived included. */
  list: readonly Topic[];
  onClose: () => void;
}

const noTopics: readonly Topic[] = [];

export function ArchivedTopicsDialog({ list, onClose }: ArchivedTopicsDialogProps) {
  useLanguage();
  const conversationId = list[0]?.conversationId ?? '';
  const topics = useClientStore((s) => s.topics[conversationId]) ?? (conversationId ? list : noTopics);
  const [busy, setBusy] = useState<string | null>(null);
  const full = activeTopics(topics).length >= maxActiveTopics;
  const archived = topics.filter((t) => t.archivedAt);

  const restore = async (topic: Topic) => {
    setBusy(topic.id);
    try {
      await clientStore.updateTopic(topic, { archived: false });
      showToast(translate('topic.restored', { name: topic.name }));
    } catch (failure) {
      showToast(errorText(failure));
    }
    setBusy(null);
  };

  return (
    <Modal title={translate('topic.archivedTitle')} onClose={onClose}>
      <p className="hint">{translate('topic.archiveHint')}</p>
      <ul className="topic-archived">
        {archived.map((t) => (
          <li key={t.id} className="row">
            <span className="grow">
              {t.icon ?? '🗄'} {t.name}
            </span>
            <button
              type="button"
              className="btn small topic-restore"
              disabled={full || busy !== null}
              title={full ? translate('topic.fullHint') : undefined}
              onClick={() => void restore(t)}
            >
              {translate('topic.restore')}
            </button>
          </li>
        ))}
      </ul>
      {full ? <p className="hint topic-full-hint">{translate('topic.fullHint')}</p> : null}
    </Modal>
  );
}
