import { translate } from '../../frame/i18n';

export interface JumpControlsProps {
  /** Unseen mentions of me below or above; 0 hides the button. */
  mentions: number;
  onMention: () => void;
  latest: boolean;
  /** Messages that arrived since the user left the bottom. */
  pill: number;
  onLatest: () => void;
  /** Unread messages of the filter above the view; 0 hides the button. */
  newAbove: number;
  onNewAbove: () => void;
  next: { name: string; n: number } | null;
  onNext: () => void;
}

/** The floating buttons at the bottom right of the list. */
export function JumpControls({ mentions, onMention, latest, pill, onLatest, newAbove, onNewAbove, next, onNext }: JumpControlsProps) {
  return (
    <div className="conv-jumps">
      {newAbove > 0 ? (
        <button type="button" className="conv-jump conv-jump-new" aria-label={translate('chat.jumpNew')} title={translate('chat.jumpNew')} onClick={onNewAbove}>
          {translate('chat.newAbove', { n: newAbove })}
        </button>
      ) : null}
      {next ? (
        <button type="button" className="conv-jump conv-jump-topic" onClick={onNext}>
          {translate('topic.nextPending', next)}
        </button>
      ) : null}
      {mentions > 0 ? (
        <button type="button" className="conv-jump conv-jump-mention" aria-label={translate('chat.jumpMention')} title={translate('chat.jumpMention')} onClick={onMention}>
          @{mentions > 1 ? <span className="conv-pill">{mentions}</span> : null}
        </button>
      ) : null}
      {latest ? (
        <button type="button" className="conv-jump conv-jump-latest" aria-label={translate('chat.jumpLatest')} title={`${translate('chat.jumpLatest')} (End)`} onClick={onLatest}>
          ⌄{pill > 0 ? <span className="conv-pill">{pill}</span> : null}
        </button>
      ) : null}
    </div>
  );
}
