// The pieces of the side panel that also serve the reply-for-me pop-up and the suggestions dialog: one
// message, its reply drafts, the tone chips and the checklist of suggestions.
import { useState } from 'react';
import { translate } from '../frame/i18n';
import { FormattedText } from './FormattedText';
import { runSuggestions, type SideAsk } from './runSuggestion';
import { tones, type SideDraft, type SideMessage, type SidePanelHost, type SideSuggestion, type Tone } from './sideSource';

export function ReplyDraftList({ drafts, host, onPicked }: { drafts: readonly SideDraft[]; host: SidePanelHost; onPicked?: () => void }) {
  return (
    <ul className="qxs-drafts">
      {drafts.map((d, i) => (
        <li key={i} className="qxs-draft">
          <span className="qxs-style">{translate(`qxs.style.${d.style}`)}</span>
          <p className="qxs-draft-text">{d.text}</p>
          <div className="row">
            <button
              type="button"
              className="btn small qxs-use"
              onClick={() => {
                host.useDraft(d.text);
                onPicked?.();
              }}
            >
              {translate('qxs.use')}
            </button>
            {d.action ? (
              <button
                type="button"
                className="btn small ghost qxs-draft-action"
                onClick={() => {
                  const action = d.action!;
                  if (action.kind === 'task') void host.task({ title: action.title, assigneeName: action.assigneeName, due: action.due });
                  else void host.reminder({ title: action.title, due: action.due });
                  onPicked?.();
                }}
              >
                {d.action.kind === 'task' ? `◆ ${translate('qxs.task')}: ${d.action.title}` : `⏰ ${translate('qxs.reminder')}: ${d.action.title}`}
              </button>
            ) : null}
          </div>
        </li>
      ))}
    </ul>
  );
}

export function ToneChips({ onTone, disabled }: { onTone: (tone: Tone) => void; disabled?: boolean }) {
  return (
    <div className="qxs-chips qxs-tones">
      {tones.map((tone) => (
        <button key={tone} type="button" className="chip qxs-tone" data-tone={tone} disabled={disabled} onClick={() => onTone(tone)}>
          {translate(`qxs.tone.${tone}`)}
        </button>
      ))}
    </div>
  );
}

export function SuggestionChecklist({ list, host, onAsk, onDone }: { list: readonly SideSuggestion[]; host: SidePanelHost; onAsk: SideAsk; onDone?: () => void }) {
  const [checked, setChecked] = useState<ReadonlySet<string>>(() => new Set(list.slice(0, 1).map((s) => s.id)));
  const toggle = (id: string) =>
    setChecked((now) => {
      const next = new Set(now);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  const n = list.filter((s) => checked.has(s.id)).length;
  return (
    <div className="qxs-suggestions">
      {list.map((s) => (
        <label key={s.id} className="qxs-suggestion" data-suggestion={s.id}>
          <input type="checkbox" checked={checked.has(s.id)} onChange={() => toggle(s.id)} />
          <span className="qxs-kind">{translate(`qxs.kind.${s.kind}`)}</span>
          <span className="grow">
            <b>{s.title}</b>
            {s.detail || s.draft ? <span className="muted small qxs-detail">{s.detail ?? s.draft}</span> : null}
          </span>
        </label>
      ))}
      <button
        type="button"
        className="btn small primary qxs-do"
        disabled={n === 0}
        onClick={() => {
          onDone?.();
          void runSuggestions(list, checked, host, onAsk);
        }}
      >
        {n > 1 ? translate('qxs.doN', { n }) : translate('qxs.doOne')}
      </button>
    </div>
  );
}

interface SidePanelMessageProps {
  m: SideMessage;
  /** Whether this is the last assistant message of the session. */
  last: boolean;
  host: SidePanelHost;
  onJump?: (messageId: string) => void;
  onTone: (tone: Tone) => void;
  onAsk: SideAsk;
}

export function SidePanelMessage({ m, last, host, onJump, onTone, onAsk }: SidePanelMessageProps) {
  const extra = m.role === 'qx' ? m.extra : null;
  return (
    <div className={`qxs-msg ${m.role === 'user' ? 'is-user' : 'is-qx'}`} data-id={m.id}>
      {m.quoted?.map((q) => (
        <p key={q.id} className="qxs-quote ellipsis">
          {'❝ '}
          <b>{q.author}</b> {q.text}
        </p>
      ))}
      <div className="qxs-body">
        <FormattedText text={m.body} />
      </div>
      {extra && extra.pending.length > 0 ? (
        <div className="qxs-pending">
          <p className="muted small">{translate('qxs.pending')}</p>
          {extra.pending.map((p, i) => (
            <button key={i} type="button" className="link-btn qxs-pending-item" disabled={!p.messageId || !onJump} onClick={() => p.messageId && onJump?.(p.messageId)}>
              {'• '}
              {p.text}
            </button>
          ))}
        </div>
      ) : null}
      {extra && extra.drafts.length > 0 ? <ReplyDraftList drafts={extra.drafts} host={host} /> : null}
      {extra && last && extra.drafts.length > 0 ? <ToneChips onTone={onTone} /> : null}
      {extra && extra.suggestions.length > 0 ? <SuggestionChecklist list={extra.suggestions} host={host} onAsk={onAsk} /> : null}
    </div>
  );
}
