// One shared link in a list: the links dialog of a conversation and the saved-links screen.
import { useState } from 'react';
import type { Bootstrap, LinkPreview, LinkRecord } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { useBlobUrl } from '../../files';
import { errorText, translate } from '../../frame/i18n';
import { conversationTitle, formatListTime, personById, firstName } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { LinkSummaryButton, OutsideLink } from './LinkPreviews';
import { linkIcon, linkMetaLine, serviceImagePath } from './linkRules';
import { noteLinkState, toggleSavedLink, useSavedLinkState } from './savedLinks';

const EVENING_FROM_HOUR = 17;

/** The record's preview with the record's own address, provider and kind where it lacks them. */
export function recordPreview(l: LinkRecord): LinkPreview {
  return { ...l.preview, url: l.preview.url ?? l.url, provider: l.preview.provider ?? l.provider, kind: l.preview.kind ?? l.kind, linkId: l.id };
}

function at(day: Date, addDays: number, hour: number): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate() + addDays, hour, 0, 0, 0);
}

/** The reminder times offered at a moment: this evening only before 17:00, tomorrow and next Friday morning. */
export function reminderChoices(now: Date): { key: 'eve' | 'tom' | 'fri'; label: string; at: Date }[] {
  const toFriday = ((5 - now.getDay() + 7) % 7) || 7;
  return [
    ...(now.getHours() < EVENING_FROM_HOUR ? [{ key: 'eve' as const, label: translate('link.remindEvening'), at: at(now, 0, 18) }] : []),
    { key: 'tom', label: translate('link.remindTomorrow'), at: at(now, 1, 9) },
    { key: 'fri', label: translate('link.remindFriday'), at: at(now, toFriday, 9) },
  ];
}

export function LinkReminderSelect({ l }: { l: LinkRecord }) {
  const choices = reminderChoices(new Date());
  return (
    <select
      className="link-remind small"
      value=""
      aria-label={translate('link.remind')}
      onChange={(event) => {
        const choice = choices.find((c) => c.key === event.target.value);
        if (!choice) return;
        clientStore
          .createReminder({ conversationId: l.conversationId, messageId: l.messageId, note: l.preview.title || l.url, remindAt: choice.at.toISOString() })
          .then(() => showToast(translate('link.remindSet')), (error: unknown) => showToast(errorText(error)));
      }}
    >
      <option value="">⏰ {translate('link.remind')}</option>
      {choices.map((c) => (
        <option key={c.key} value={c.key}>
          {c.label}
        </option>
      ))}
    </select>
  );
}

function Thumb({ p }: { p: LinkPreview }) {
  const { url } = useBlobUrl(serviceImagePath(p.imageUrl));
  return <span className="link-row-thumb" aria-hidden="true">{url ? <img src={url} alt="" loading="lazy" draggable={false} /> : linkIcon(p)}</span>;
}

export interface LinkRowProps {
  d: Bootstrap;
  l: LinkRecord;
  /** Names the link's conversation and offers marking it seen and a reminder (the saved-links screen). */
  showConv?: boolean;
  onJump?: (l: LinkRecord) => void;
  onChange?: (l: LinkRecord) => void;
}

export function LinkRow({ d, l, showConv = false, onJump, onChange }: LinkRowProps) {
  const marks = useSavedLinkState(l.id);
  const [busy, setBusy] = useState(false);
  const p = recordPreview(l);
  const saved = Boolean(marks.savedAt);
  const seen = Boolean(marks.seenAt);
  const author = l.authorId === d.me.id ? translate('common.youShort') : firstName(personById(d, l.authorId ?? '')?.name);
  const conv = showConv ? d.conversations.find((c) => c.id === l.conversationId) : undefined;
  const line = [author, conv ? conversationTitle(d, conv) : '', formatListTime(l.createdAt)].filter(Boolean).join(' · ');
  const changed = (answer: Partial<LinkRecord> | null) => {
    if (answer) onChange?.({ ...l, ...answer });
  };
  return (
    <div className={`link-row${seen ? ' is-seen' : ''}`} data-link={l.id}>
      <Thumb p={p} />
      <div className="link-row-main">
        <OutsideLink url={l.url} linkId={l.id} className="link-title">
          <b>{l.preview.title || l.url}</b>
        </OutsideLink>
        <span className="link-meta small muted">{linkMetaLine(p)}</span>
        <span className="small muted">
          {line}
          {seen ? ` · ✓ ${translate('link.seen')}` : ''}
        </span>
        <div className="link-row-actions">
          <button type="button" className={`link-btn small link-save${saved ? ' is-on' : ''}`} aria-pressed={saved} onClick={() => void toggleSavedLink(l.id, !saved).then(changed)}>
            🔖 {translate(saved ? 'link.savedShort' : 'link.save')}
          </button>
          {showConv && saved && !seen ? (
            <button type="button" className="link-btn small" disabled={busy} onClick={() => {
              setBusy(true);
              clientStore.setLinkState(l.id, { seen: true }).then(
                (answer) => {
                  setBusy(false);
                  noteLinkState(answer as LinkRecord);
                  changed(answer as LinkRecord);
                },
                (error: unknown) => {
                  setBusy(false);
                  showToast(errorText(error));
                },
              );
            }}>
              ✓ {translate('link.markSeen')}
            </button>
          ) : null}
          <LinkSummaryButton linkId={l.id} />
          {onJump ? (
            <button type="button" className="link-btn small" onClick={() => onJump(l)}>
              ↩ {translate('link.goToMessage')}
            </button>
          ) : null}
          {showConv && saved ? <LinkReminderSelect l={l} /> : null}
        </div>
      </div>
    </div>
  );
}
