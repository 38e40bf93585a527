import { useState } from 'react';
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { translate, useLanguage } from '../i18n';
import { conversationTitle, personById } from '../kit';
import { Modal, openOverlay } from '../overlays';
import { openPersonProfile } from '../person/PersonProfileCard';
import { navigate } from '../router';
import { setConversationPreference, usePersonalPreferences } from './personalPreferences';
import type { ConversationBackground, ConversationFont, ConversationPreferences } from './types';

const backgrounds: [ConversationBackground, string][] = [
  ['default', 'chatPrefs.bg.default'],
  ['sand', 'chatPrefs.bg.sand'],
  ['mint', 'chatPrefs.bg.mint'],
  ['sky', 'chatPrefs.bg.sky'],
  ['rose', 'chatPrefs.bg.rose'],
  ['dusk', 'chatPrefs.bg.dusk'],
];

const fonts: [ConversationFont, string][] = [
  ['system', 'chatPrefs.font.system'],
  ['serif', 'chatPrefs.font.serif'],
  ['mono', 'chatPrefs.font.mono'],
  ['rounded', 'chatPrefs.font.rounded'],
];

function ChoiceField<T extends string>(props: { label: string; value: T; choices: [T, string][]; disabled: boolean; onChange: (value: T) => void }) {
  return (
    <label className="field">
      <span>{props.label}</span>
      <select value={props.value} disabled={props.disabled} onChange={(event) => props.onChange(event.target.value as T)}>
        {props.choices.map(([value, key]) => (
          <option key={value} value={value}>
            {translate(key)}
          </option>
        ))}
      </select>
    </label>
  );
}

export function ChatSettingsDialog({ conv, onClose }: { conv: Conversation; onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const preferences = usePersonalPreferences();
  const [saving, setSaving] = useState(false);
  const held = preferences.conversations[conv.id] ?? {};

  // Each control saves its one field; a failure is toasted by the save queue and the held record stays shown.
  const save = (patch: ConversationPreferences) => {
    setSaving(true);
    setConversationPreference(conv.id, patch)
      .catch(() => undefined)
      .finally(() => setSaving(false));
  };

  const people = (conv.memberIds ?? []).flatMap((id) => {
    const person = data ? personById(data, id) : null;
    return person ? [person] : [];
  });

  return (
    <Modal title={data ? conversationTitle(data, conv) : ''} onClose={onClose}>
      <p className="hint">
        {translate('chatPrefs.theseOptionsSaved')}
      </p>
      <div className="row">
        <button type="button" className="btn" aria-pressed={Boolean(held.favorite)} disabled={saving} onClick={() => save({ favorite: !held.favorite })}>
          {'★ '}
          {held.favorite ? translate('chatPrefs.removeFavorite') : translate('chatPrefs.addFavorite')}
        </button>
        <button type="button" className="btn" aria-pressed={Boolean(held.archived)} disabled={saving} onClick={() => save({ archived: !held.archived })}>
          {'▤ '}
          {held.archived ? translate('chatPrefs.unarchiveMe') : translate('chatPrefs.archiveMe')}
        </button>
      </div>
      <label className="field">
        <span>{translate('chatPrefs.personalSection')}</span>
        <select value={held.sectionId ?? ''} disabled={saving} onChange={(event) => save({ sectionId: event.target.value || null })}>
          <option value="">{translate('chatPrefs.noSection')}</option>
          {preferences.sections.map((section) => (
            <option key={section.id} value={section.id}>
              {section.name}
            </option>
          ))}
        </select>
      </label>
      <button
        type="button"
        className="link-btn"
        onClick={() => {
          onClose();
          navigate('/organizar');
        }}
      >
        {translate('chatPrefs.createManageSections')}
      </button>
      <ChoiceField
        label={translate('chatPrefs.messageBackground')}
        value={held.background ?? 'default'}
        choices={backgrounds}
        disabled={saving}
        onChange={(background) => save({ background })}
      />
      <ChoiceField
        label={translate('chatPrefs.messageFont')}
        value={held.font ?? 'system'}
        choices={fonts}
        disabled={saving}
        onChange={(font) => save({ font })}
      />
      <label className="check">
        <input type="checkbox" checked={Boolean(held.hideBar)} disabled={saving} onChange={(event) => save({ hideBar: event.target.checked })} />
        <span>{translate('chatPrefs.hideMessageToolbar')}</span>
      </label>
      {people.length ? (
        <>
          <div className="eyebrow">{translate('chatPrefs.chatParticipants')}</div>
          <div className="row wrap">
            {people.map((person) => (
              <button key={person.id} type="button" className="btn small" onClick={() => openPersonProfile(person)}>
                {`${person.name} · ${translate('chatPrefs.viewProfile')}`}
              </button>
            ))}
          </div>
        </>
      ) : null}
      <div className="row">
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.close')}
        </button>
      </div>
    </Modal>
  );
}

export function ChatSettingsButton({ conv }: { conv: Conversation }) {
  const preferences = usePersonalPreferences();
  const label = translate('chatPrefs.organizeCustomizeChat');
  return (
    <button
      type="button"
      className="icon-btn"
      title={label}
      aria-label={label}
      onClick={() => openOverlay((close) => <ChatSettingsDialog conv={conv} onClose={close} />)}
    >
      {preferences.conversations[conv.id]?.favorite ? '★' : '🎨'}
    </button>
  );
}
