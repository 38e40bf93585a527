// The per-device rows of the settings page: text size and interface language.
import { currentLanguage, setLanguage, storedLanguage, translate, useLanguage } from '../../frame/i18n';
import { setTextSize, textSizeSteps, useTextSize } from '../../frame/theme';

const stepNames = ['text.small', 'text.default', 'text.large', 'text.larger', 'text.largest'] as const;

export function TextSizeSetting() {
  const size = useTextSize();
  const found = (textSizeSteps as readonly number[]).indexOf(size);
  const step = found < 0 ? 1 : found;
  const name = translate(stepNames[step]);
  return (
    <div className="card text-size">
      <span className="small">A</span>
      <input
        type="range"
        min={0}
        max={4}
        step={1}
        value={step}
        aria-label={translate('text.title')}
        aria-valuetext={name}
        onChange={(event) => setTextSize(textSizeSteps[Number(event.target.value)])}
      />
      <span style={{ fontSize: '1.4em' }}>A</span>
      <span>{name}</span>
    </div>
  );
}

export function LanguageSetting() {
  useLanguage();
  const stored = storedLanguage();
  const choices: [string, 'es' | 'en' | null][] = [
    [translate('settings.langAuto'), null],
    ['Español', 'es'],
    ['English', 'en'],
  ];
  return (
    <div className="seg" style={{ maxWidth: 480 }}>
      {choices.map(([label, choice]) => (
        <button
          key={label}
          type="button"
          lang={choice ?? currentLanguage()}
          className={stored === choice ? 'on' : undefined}
          onClick={() => setLanguage(choice)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}
