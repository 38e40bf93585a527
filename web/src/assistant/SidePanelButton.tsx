// The assistant's mark as a small badge, and the toggle in a chat's header that opens its side panel.
import { translate } from '../frame/i18n';
import { withBase } from '../frame/router';
import './sidePanel.css';

export function QxDot({ size = 22 }: { size?: number }) {
  const mark = Math.round(size * 0.72);
  return (
    <span className="qx-dot" style={{ width: size, height: size }} aria-hidden="true">
      <img src={withBase('/qx-mark-oscuro.svg')} alt="" width={mark} height={mark} draggable={false} />
    </span>
  );
}

export function SidePanelButton({ on, onClick }: { on: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      className={`icon-btn qx-side-toggle${on ? ' is-on' : ''}`}
      aria-pressed={on}
      aria-label={translate('qxs.button')}
      title={translate('qxs.button')}
      onClick={onClick}
    >
      <QxDot size={20} />
    </button>
  );
}
