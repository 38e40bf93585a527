import { useState } from 'react';
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { byLanguage, useLanguage } from '../i18n';
import { conversationTitle, personById } from '../kit';
import { Modal, openOverlay } from '../overlays';
import { openPersonProfile } from '../person/PersonProfileCard';
import { navigate } from '../router';
import { setConversationPreference, usePersonalPreferences } from './personalPreferences';
import type { ConversationBackground, ConversationFont, ConversationPreferences } from './types';

const backgrounds: [ConversationBackground, string, string][] = [
  ['default', 'Predeterminado', 'Default'],
  ['sand', 'Arena', 'Sand'],
  ['mint', 'Menta', 'Mint'],
  ['sky', 'Cielo', 'Sky'],
  ['rose', 'Rosa', 'Rose'],
  ['dusk', 'Atardecer', 'Dusk'],
];

const fonts: [ConversationFont, string, string][] = [
  ['system', 'Predeterminada', 'Default'],
  ['serif', 'Clásica', 'Classic'],
  ['mono', 'Monoespaciada', 'Monospaced'],
  ['rounded', 'Redondeada', 'Rounded'],
];

function ChoiceField<T extends string>(props: { label: string; value: T; choices: [T, string, string][]; disabled: boolean; onChange: (value: T) => void }) {
  return (
    <label className="field">
      <span>{props.label}</span>
      <select value={props.value} disabled={props.disabled} onChange={(event) => props.onChange(event.target.value as T)}>
        {props.choices.map(([value, es, en]) => (
          <option key={value} value={value}>
            {byLanguage(es, en)}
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
        {byLanguage('Estas opciones se guardan para tu cuenta y solo cambian tu vista.', 'These options are saved for your account and only change your view.')}
      </p>
      <div className="row">
        <button type="button" className="btn" aria-pressed={Boolean(held.favorite)} disabled={saving} onClick={() => save({ favorite: !held.favorite })}>
          {'★ '}
          {held.favorite ? byLanguage('Quitar de favoritos', 'Remove favorite') : byLanguage('Añadir a favoritos', 'Add favorite')}
        </button>
        <button type="button" className="btn" aria-pressed={Boolean(held.archived)} disabled={saving} onClick={() => save({ archived: !held.archived })}>
          {'▤ '}
          {held.archived ? byLanguage('Desarchivar para mí', 'Unarchive for me') : byLanguage('Archivar para mí', 'Archive for me')}
        </button>
      </div>
      <label className="field">
        <span>{byLanguage('Sección personal', 'Personal section')}</span>
        <select value={held.sectionId ?? ''} disabled={saving} onChange={(event) => save({ sectionId: event.target.value || null })}>
          <option value="">{byLanguage('Sin sección', 'No section')}</option>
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
        {byLanguage('Crear o gestionar secciones', 'Create or manage sections')}
      </button>
      <ChoiceField
        label={byLanguage('Fondo de mensajes', 'Message background')}
        value={held.background ?? 'default'}
        choices={backgrounds}
        disabled={saving}
        onChange={(background) => save({ background })}
      />
      <ChoiceField
        label={byLanguage('Fuente de mensajes', 'Message font')}
        value={held.font ?? 'system'}
        choices={fonts}
        disabled={saving}
        onChange={(font) => save({ font })}
      />
      <label className="check">
        <input type="checkbox" checked={Boolean(held.hideBar)} disabled={saving} onChange={(event) => save({ hideBar: event.target.checked })} />
        <span>{byLanguage('Ocultar barra de mensajes', 'Hide message toolbar')}</span>
      </label>
      {people.length ? (
        <>
          <div className="eyebrow">{byLanguage('Personas del chat', 'Chat participants')}</div>
          <div className="row wrap">
            {people.map((person) => (
              <button key={person.id} type="button" className="btn small" onClick={() => openPersonProfile(person)}>
                {`${person.name} · ${byLanguage('Ver perfil', 'View profile')}`}
              </button>
            ))}
          </div>
        </>
      ) : null}
      <div className="row">
        <button type="button" className="btn" onClick={onClose}>
          {byLanguage('Cerrar', 'Close')}
        </button>
      </div>
    </Modal>
  );
}

export function ChatSettingsButton({ conv }: { conv: Conversation }) {
  const preferences = usePersonalPreferences();
  const label = byLanguage('Organizar y personalizar este chat', 'Organize and customize this chat');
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
