// The dialog that creates a topic or edits one: name, icon and colour with a preview of the flag.
import { useState } from 'react';
import { topicColors } from '../../core/contract/constants';
import type { Topic } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { isSubmitEnter } from '../../frame/kit';
import { Modal, showToast } from '../../frame/overlays';
import { activeTopics } from './topics';
import { firstUnused, maxActiveTopics, topicIcons, topicNameMax } from './topicRules';
import './topics.css';

export interface TopicEditorDialogProps {
  conversationId: string;
  list: readonly Topic[];
  onClose: () => void;
  onCreated?: (topic: Topic) => void;
  /** The topic being renamed; absent for a new one. */
  edit?: Topic;
}

export function TopicEditorDialog({ conversationId, list, onClose, onCreated, edit }: TopicEditorDialogProps) {
  useLanguage();
  const topics = useClientStore((s) => s.topics[conversationId]) ?? list;
  const [initial] = useState(() => (edit ? { icon: edit.icon ?? topicIcons[0], color: edit.color ?? 'blue' } : firstUnused(topics)));
  const [name, setName] = useState(edit?.name ?? '');
  const [icon, setIcon] = useState(initial.icon);
  const [color, setColor] = useState(initial.color);
  const [saving, setSaving] = useState(false);

  if (!edit && activeTopics(topics).length >= maxActiveTopics) {
    return (
      <Modal title={translate('topic.newTitle')} onClose={onClose}>
        <p className="topic-full">{translate('topic.full', { max: maxActiveTopics })}</p>
        <p className="hint">{translate('topic.fullHint')}</p>
        <div className="row end">
          <button type="button" className="btn primary" onClick={onClose}>{translate('common.done')}</button>
        </div>
      </Modal>
    );
  }

  const trimmed = name.trim();
  const save = async () => {
    if (!trimmed || saving) return;
    setSaving(true);
    try {
      if (edit) await clientStore.updateTopic(edit, { name: trimmed, icon, color });
      else {
        // An optional call skips its argument when nobody listens, so the topic is created first.
        const created = await clientStore.createTopic(conversationId, { name: trimmed, icon, color });
        onCreated?.(created);
      }
      onClose();
    } catch (failure) {
      showToast(errorText(failure));
      setSaving(false);
    }
  };

  return (
    <Modal title={translate(edit ? 'topic.renameTitle' : 'topic.newTitle')} onClose={onClose}>
      <div className="topic-editor">
        <span className={`topic-flag topic-preview c-${color}`} aria-hidden="true">
          <span className="topic-flag-icon">{icon}</span> {trimmed || translate('topic.namePh')}
        </span>
        <input
          className="input topic-name"
          autoFocus
          value={name}
          maxLength={topicNameMax}
          placeholder={translate('topic.namePh')}
          aria-label={translate('topic.namePh')}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => {
            if (isSubmitEnter(event)) {
              event.preventDefault();
              void save();
            }
          }}
        />
        <div className="topic-choices" role="radiogroup" aria-label={translate('topic.icon')}>
          {topicIcons.map((i) => (
            <button key={i} type="button" role="radio" aria-checked={i === icon} className={`topic-icon-choice${i === icon ? ' is-on' : ''}`} onClick={() => setIcon(i)}>
              {i}
            </button>
          ))}
        </div>
        <div className="topic-choices" role="radiogroup" aria-label={translate('topic.color')}>
          {topicColors.map((c) => (
            <button
              key={c}
              type="button"
              role="radio"
              aria-checked={c === color}
              aria-label={translate(`topic.colors.${c}`)}
              title={translate(`topic.colors.${c}`)}
              className={`topic-color-choice c-${c}${c === color ? ' is-on' : ''}`}
              onClick={() => setColor(c)}
            />
          ))}
        </div>
      </div>
      <div className="row end">
        <button type="button" className="btn ghost" onClick={onClose}>{translate('common.cancel')}</button>
        <button type="button" className="btn primary topic-save" disabled={!trimmed || saving} onClick={() => void save()}>
          {translate(edit ? 'common.save' : 'topic.create')}
        </button>
      </div>
    </Modal>
  );
}
