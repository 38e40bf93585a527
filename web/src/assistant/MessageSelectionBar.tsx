// The toolbar over the messages the user picked: how many, what can be done with them, and asking qx.
import { translate } from '../frame/i18n';

interface MessageSelectionBarProps {
  n: number;
  onAsk?: () => void;
  onClear: () => void;
  onForward?: () => void;
  forwardLabel?: string;
  onCopy?: () => void;
  onDelete?: () => void;
  /** How many of the picked messages the user may delete. */
  deletable?: number;
}

export function MessageSelectionBar({ n, onAsk, onClear, onForward, forwardLabel, onCopy, onDelete, deletable = 0 }: MessageSelectionBarProps) {
  if (n === 0) return null;
  return (
    <div className="sel-bar" role="toolbar" aria-label={translate('sel.count', { n })}>
      <b className="grow">{translate('sel.count', { n })}</b>
      {onForward ? (
        <button type="button" className="btn small sel-forward" onClick={onForward}>
          {'↪ '}
          {forwardLabel ?? translate('sel.forward')}
        </button>
      ) : null}
      {onCopy ? (
        <button type="button" className="btn small sel-copy" onClick={onCopy}>
          {'⧉ '}
          {translate('sel.copy')}
        </button>
      ) : null}
      {onDelete && deletable > 0 ? (
        <button type="button" className="btn small danger sel-delete" onClick={onDelete}>
          {translate('sel.delete', { n: deletable })}
        </button>
      ) : null}
      {onAsk ? (
        <button type="button" className="btn small sel-ask" onClick={onAsk}>
          {'✨ '}
          {translate('qxs.askN', { n })}
        </button>
      ) : null}
      <button type="button" className="btn small ghost sel-clear" aria-label={translate('qxs.clearSel')} title={translate('qxs.clearSel')} onClick={onClear}>
        ×
      </button>
    </div>
  );
}
