// A call's summary and transcript, and the ways to share them: to a chat, to another app, to the
// clipboard or as a text file.
import { useEffect, useState } from 'react';
import type { CallTranscriptAnswer } from '../core/store/callRequests';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, formatMinutesSeconds, translate } from '../frame/i18n';
import { conversationTitle, copyText, personById, sessionGuard } from '../frame/kit';
import { downloadTextFile } from '../frame/kit/downloadTextFile';
import { Modal, openContextMenu, openOverlay, showToast, type MenuItem } from '../frame/overlays';
import { navigate } from '../frame/router';
import { showErrorToast } from './callHooks';
import { callFileName, callShareText, formatCallStart, kindIcon, shareChoices, type ShareChoice } from './callHistoryRules';
import { PickChatDialog } from './PickChatDialog';

const MENU_WIDTH = 260;

const CHOICE_ITEMS: Record<ShareChoice, { key: string; icon: string }> = {
  summary: { key: 'calls.shareSummary', icon: '✦' },
  transcript: { key: 'calls.shareTranscript', icon: '📝' },
  both: { key: 'calls.shareBoth', icon: '📋' },
};

export function openCallSummary(callId: string): void {
  openOverlay((close) => <CallSummaryDialog callId={callId} onClose={close} />);
}

function shareToChat(callId: string, choice: ShareChoice): void {
  openOverlay((close) => (
    <PickChatDialog
      title={translate('calls.pickChat')}
      onClose={close}
      onPick={(conversation) => {
        close();
        const data = clientStore.getState().data;
        const name = data ? conversationTitle(data, conversation) : '';
        clientStore.shareCall(callId, conversation.id, choice).then(
          () => showToast(translate('calls.shared', { name }), { label: translate('rem.open'), run: () => navigate(`/c/${conversation.id}`) }),
          showErrorToast,
        );
      }}
    />
  ));
}

function choiceActions(transcript: CallTranscriptAnswer, choice: ShareChoice): MenuItem[] {
  const text = () => callShareText(transcript, choice);
  return [
    { icon: '💬', label: translate('calls.shareChat'), onSelect: () => shareToChat(transcript.call.id, choice) },
    ...(typeof navigator.share === 'function'
      ? [{ icon: '↗', label: translate('calls.shareSystem'), onSelect: () => void navigator.share({ title: translate('call.transcriptTitle'), text: text() }).catch(() => undefined) }]
      : []),
    { icon: '⧉', label: translate('call.copy'), onSelect: () => void copyText(text()).then((copied) => copied && showToast(translate('call.copied'))) },
    { icon: '⭳', label: translate('call.download'), onSelect: () => downloadTextFile(text(), callFileName(transcript.call.startedAt), 'text/plain;charset=utf-8') },
  ];
}

/** One choice shows its actions at once; several are submenus under a heading. */
export function shareMenuItems(transcript: CallTranscriptAnswer): MenuItem[] {
  const choices = shareChoices(transcript);
  if (choices.length === 1) return choiceActions(transcript, choices[0]);
  return [
    { label: translate('calls.shareWhat'), disabled: true },
    ...choices.map((choice) => ({ icon: CHOICE_ITEMS[choice].icon, label: translate(CHOICE_ITEMS[choice].key), items: choiceActions(transcript, choice) })),
  ];
}

export function CallSummaryDialog({ callId, onClose }: { callId: string; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const [answer, setAnswer] = useState<CallTranscriptAnswer | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [tab, setTab] = useState<'summary' | 'transcript'>('summary');
  useEffect(() => {
    let alive = true;
    const sameSession = sessionGuard();
    clientStore.callTranscript(callId).then(
      (loaded) => {
        if (!alive || !sameSession()) return;
        setAnswer(loaded);
        setTab(loaded.summary ? 'summary' : 'transcript');
      },
      (failure: unknown) => alive && setError(errorText(failure)),
    );
    return () => {
      alive = false;
    };
  }, [callId]);

  const share = (button: HTMLElement) => {
    if (!answer) return;
    if (shareChoices(answer).length === 0) {
      showToast(translate('calls.noContent'));
      return;
    }
    const box = button.getBoundingClientRect();
    openContextMenu(Math.max(8, box.right - MENU_WIDTH), box.bottom, shareMenuItems(answer));
  };

  const title = translate('call.transcriptTitle');
  if (!answer) {
    return (
      <Modal title={title} onClose={onClose}>
        {error ? <p className="error">{error}</p> : <p className="muted">{translate('common.loading')}</p>}
      </Modal>
    );
  }
  const { call } = answer;
  const conversation = data?.conversations.find((c) => c.id === call.conversationId);
  const head = [`${kindIcon(call)} ${data && conversation ? conversationTitle(data, conversation) : translate('call.title')}`, formatCallStart(call.startedAt)];
  if (call.transcribing) head.push(translate('call.transcribingShort'));
  return (
    <Modal title={title} onClose={onClose}>
      <div className="row call-summary-head">
        <span className="grow muted">{head.filter(Boolean).join(' · ')}</span>
        <button type="button" className="btn small" onClick={(event) => share(event.currentTarget)}>
          {'↗ '}
          {translate('calls.share')}
        </button>
      </div>
      <div className="call-tabs" role="tablist">
        <button type="button" role="tab" aria-selected={tab === 'summary'} className={tab === 'summary' ? 'tab is-active' : 'tab'} onClick={() => setTab('summary')}>
          {'✦ '}
          {translate('call.summary')}
        </button>
        <button type="button" role="tab" aria-selected={tab === 'transcript'} className={tab === 'transcript' ? 'tab is-active' : 'tab'} onClick={() => setTab('transcript')}>
          {'📝 '}
          {translate('calls.shareTranscript')}
        </button>
      </div>
      {tab === 'summary' ? (
        <p className="call-summary-text">{answer.summary || translate('calls.noSummary')}</p>
      ) : answer.segments.length === 0 ? (
        <p className="muted">{translate('call.transcriptEmpty')}</p>
      ) : (
        <ul className="call-transcript-lines">
          {answer.segments.map((segment) => (
            <li key={segment.resultId}>
              <span className="muted">{formatMinutesSeconds(segment.startMs)}</span>{' '}
              <strong>{(data && personById(data, segment.speakerUserId)?.name) || segment.speakerName || '?'}:</strong> {segment.text}
            </li>
          ))}
        </ul>
      )}
    </Modal>
  );
}
