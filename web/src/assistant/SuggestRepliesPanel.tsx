// What qx suggests doing with the messages the user picked: a checklist that runs through the hosting
// chat, or a free question that goes on in the side panel.
import { useEffect, useRef, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import { waSourceGuard } from '../frame/privacy/waPrivacyGuard';
import { AiConsentBanner } from './AiConsentBanner';
import { MailDraftDialog } from './MailDraftDialog';
import { MeetingDraftDialog } from './MeetingDraftDialog';
import type { SideAsk } from './runSuggestion';
import { sideFailure, useStepGuard } from './sideGuard';
import { SuggestionChecklist } from './SidePanelPieces';
import { suggestionsOf, type SidePanelHost, type SideSuggestion } from './sideSource';
import './sidePanel.css';

const MAX_TEXT = 2000;

interface SuggestRepliesPanelProps {
  source: string;
  messageIds: readonly string[];
  host: SidePanelHost;
  /** Hands a question on to the side panel. */
  onAsk: SideAsk;
  onClose: () => void;
}

export function SuggestRepliesPanel({ source, messageIds, host, onAsk, onClose }: SuggestRepliesPanelProps) {
  const [list, setList] = useState<SideSuggestion[] | null>(null);
  const [needsConsent, setNeedsConsent] = useState(false);
  const [text, setText] = useState('');
  const [draftDialog, setDraftDialog] = useState<'meeting' | 'mail' | null>(null);
  const consented = useClientStore((s) => s.data?.me.aiConsent === true);
  const { visible, begin } = useStepGuard(source, onClose);
  const idsKey = messageIds.join(',');
  const latest = useRef({ source, messageIds });
  latest.current = { source, messageIds };
  // Taken at every render and outliving the dialog, since a checklist closes it before its asks run.
  const shown = waSourceGuard(source);

  const load = async () => {
    const ok = begin();
    setList(null);
    try {
      const found = suggestionsOf((await clientStore.qxSideSuggest(latest.current.source, [...latest.current.messageIds])).suggestions);
      if (!ok()) return;
      setNeedsConsent(false);
      setList(found);
    } catch (error) {
      if (ok()) setList([]);
      sideFailure(error, ok, () => setNeedsConsent(true));
    }
  };
  const loadRef = useRef(load);
  loadRef.current = load;
  useEffect(() => {
    void loadRef.current();
  }, [source, idsKey]);
  useEffect(() => {
    if (consented && needsConsent) void loadRef.current();
  }, [consented, needsConsent]);

  if (!visible) return null;

  const ask: SideAsk = (question, ids) => {
    if (!shown()) return;
    onAsk(question, ids.length ? ids : [...messageIds]);
    onClose();
  };

  return (
    <Modal title={translate('qxs.suggestTitle', { n: messageIds.length })} onClose={onClose}>
      <div className="row qxs-draft-links">
        <button type="button" className="btn small ghost" onClick={() => setDraftDialog('meeting')}>
          {'▦ '}
          {translate('draft.findAvailableTimesSchedule')}
        </button>
        <button type="button" className="btn small ghost" onClick={() => setDraftDialog('mail')}>
          {'✉ '}
          {translate('draft.writeEmailAbout')}
        </button>
      </div>
      {needsConsent ? <AiConsentBanner /> : null}
      {list === null ? (
        <p className="muted small">
          {'✨ '}
          {translate('qxs.thinking')}
        </p>
      ) : list.length === 0 ? (
        needsConsent ? null : <p className="muted">{translate('qxs.noSuggestions')}</p>
      ) : (
        <SuggestionChecklist list={list} host={host} onAsk={ask} onDone={onClose} />
      )}
      <form
        className="row qxs-free"
        onSubmit={(event) => {
          event.preventDefault();
          if (text.trim()) ask(text.trim(), []);
        }}
      >
        <input
          className="input grow"
          maxLength={MAX_TEXT}
          placeholder={translate('qxs.freePh')}
          aria-label={translate('qxs.freePh')}
          value={text}
          onChange={(event) => setText(event.target.value)}
        />
        <button type="submit" className="btn small primary" disabled={!text.trim()}>
          {translate('qxs.send')}
        </button>
      </form>
      {draftDialog === 'meeting' ? <MeetingDraftDialog source={source} messageIds={[...messageIds]} onClose={() => setDraftDialog(null)} /> : null}
      {draftDialog === 'mail' ? <MailDraftDialog source={source} messageIds={[...messageIds]} onClose={() => setDraftDialog(null)} /> : null}
    </Modal>
  );
}
