import type { Bootstrap, Message } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { openReactionPicker } from './reactionPicker';
import { reactionNames, reactToMessage } from './reactions';

/** The reactions under a message; each chip toggles mine, the last one adds another. */
export function ReactionsBar({ d, m, canReact, actions }: { d: Bootstrap; m: Message; canReact: boolean; actions: boolean }) {
  const shown = (m.reactions ?? []).filter((r) => r.userIds.length > 0 || (r.external?.length ?? 0) > 0);
  if (shown.length === 0) return null;
  const me = d.me.id;
  return (
    <div className="reactions row">
      {shown.map((r) => {
        const mine = r.userIds.includes(me);
        const n = r.userIds.length + (r.external?.length ?? 0);
        const names = reactionNames(d, r);
        return (
          <button
            key={r.emoji}
            type="button"
            className={`reaction-chip${mine ? ' mine' : ''}`}
            disabled={!canReact}
            title={names}
            aria-label={translate('react.chipLabel', { emoji: r.emoji, n, names })}
            aria-pressed={mine}
            onClick={() => void reactToMessage(m, r.emoji, !mine, { actions })}
          >
            {r.emoji} <span className="small">{n}</span>
          </button>
        );
      })}
      {canReact ? (
        <button
          type="button"
          className="reaction-chip reaction-add"
          title={translate('react.add')}
          aria-label={translate('react.add')}
          onClick={(event) => {
            const box = event.currentTarget.getBoundingClientRect();
            openReactionPicker(box.left, box.bottom + 4, (emoji) => void reactToMessage(m, emoji, true, { actions }), { quick: true, actions });
          }}
        >
          ☺＋
        </button>
      ) : null}
    </div>
  );
}
