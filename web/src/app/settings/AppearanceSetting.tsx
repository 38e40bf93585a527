import { useEffect, useState } from 'react';
import { useClientStore } from '../../core/store/clientStore';
import { translate, useLanguage } from '../../frame/i18n';
import { personalPreferences, updatePersonalPreferences } from '../../frame/preferences';
import { useAccentColor, useThemePreference, type ThemePreference } from '../../frame/theme';

const DEFAULT_ACCENT = '#0a7c87';

const modes: [ThemePreference, string][] = [
  ['system', 'appearance.automatic'],
  ['light', 'appearance.day'],
  ['dark', 'appearance.night'],
];

/** Theme and accent colour, saved to the account; the screen changes when the saved record comes back. */
export function AppearanceSetting() {
  useLanguage();
  const userId = useClientStore((s) => s.data?.me.id ?? null);
  const mode = useThemePreference();
  const accent = useAccentColor();
  const [colour, setColour] = useState(accent ?? DEFAULT_ACCENT);
  const [saving, setSaving] = useState(false);

  useEffect(() => setColour(accent ?? DEFAULT_ACCENT), [accent]);

  // The account's appearance is applied before the user changes it here.
  useEffect(() => {
    if (userId) personalPreferences.ensureLoaded(userId);
  }, [userId]);

  const save = (appearance: { mode: ThemePreference; accent: string | null }) => {
    setSaving(true);
    updatePersonalPreferences((current) => ({ ...current, appearance }))
      .catch(() => undefined)
      .finally(() => setSaving(false));
  };

  return (
    <div className="appearance-setting" style={{ maxWidth: 480 }}>
      <div className="seg" role="radiogroup" aria-label={translate('appearance.theme')}>
        {modes.map(([value, key]) => (
          <button
            key={value}
            type="button"
            role="radio"
            aria-checked={mode === value}
            className={mode === value ? 'on' : undefined}
            disabled={saving}
            onClick={() => save({ mode: value, accent })}
          >
            {translate(key)}
          </button>
        ))}
      </div>
      <div className="row">
        <label className="grow" htmlFor="accent-colour">
          {translate('appearance.customColor')}
        </label>
        <input id="accent-colour" type="color" value={colour} disabled={saving} onChange={(event) => setColour(event.target.value)} />
        <button type="button" className="btn small" disabled={saving} onClick={() => save({ mode, accent: colour })}>
          {translate('appearance.apply')}
        </button>
      </div>
      {accent ? (
        <button type="button" className="link-btn" disabled={saving} onClick={() => save({ mode, accent: null })}>
          {translate('appearance.restoreTolmurColors')}
        </button>
      ) : null}
      <p className="hint">
        {translate('appearance.themeColorSaved')}
      </p>
    </div>
  );
}
