// The two kinds of rows of the settings page: a card that opens something, and a card with a switch.
import type { MouseEvent, ReactNode } from 'react';
import './settings.css';

export function SectionTitle({ children }: { children: ReactNode }) {
  return <h2 className="eyebrow">{children}</h2>;
}

export function SettingsRow({ icon, title, line, onClick }: { icon: ReactNode; title: string; line?: ReactNode; onClick: (event: MouseEvent<HTMLButtonElement>) => void }) {
  return (
    <button type="button" className="card settings-row" onClick={onClick}>
      <span className="settings-row-icon" aria-hidden="true">
        {icon}
      </span>
      <span className="settings-row-text">
        <b>{title}</b>
        {line ? <span className="muted small">{line}</span> : null}
      </span>
      <span aria-hidden="true">›</span>
    </button>
  );
}

export function SwitchRow({ title, hint, checked, onChange, name }: { title: string; hint?: string; checked: boolean; onChange: (checked: boolean) => void; name?: string }) {
  return (
    <label className="card check settings-switch" data-switch={name}>
      <span className="settings-row-text">
        <b>{title}</b>
        {hint ? <span className="muted small">{hint}</span> : null}
      </span>
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} />
    </label>
  );
}
