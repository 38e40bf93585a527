// The alert of a call ringing for me. Answering or declining dismisses it first, so a slow answer
// never leaves the ringtone going.
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { useRingingCall, withEngine } from './callHooks';
import { stopRinging } from './ringing';

/** Debian's desktop web view has no WebRTC: it can only say so and let the call go. */
const callsWork = () => typeof RTCPeerConnection !== 'undefined';

export function IncomingCallDialog() {
  const ringing = useRingingCall();
  const enabled = useClientStore((s) => s.data?.features?.calls === true);
  if (!ringing || !enabled) return null;
  const { call, callerName, conversationTitle } = ringing;
  const answer = (video: boolean) => {
    stopRinging(call.id);
    void withEngine((engine) => engine.joinCall(call.id, video));
  };
  const decline = () => {
    stopRinging(call.id);
    clientStore.declineCall(call.id).catch(() => undefined);
  };
  return (
    <div className="incoming-call" role="alertdialog" aria-label={translate('call.incoming')}>
      <div className="incoming-call-who">
        <span className="incoming-call-kind">{call.kind === 'video' ? '🎥' : '📞'}</span>
        <strong>{callerName}</strong>
        <span className="muted">{conversationTitle ? translate('call.incomingIn', { title: conversationTitle }) : translate('call.incoming')}</span>
      </div>
      <div className="incoming-call-actions">
        <button type="button" className="btn small ghost" onClick={decline}>
          {translate('call.decline')}
        </button>
        {callsWork() ? (
          <>
            <button type="button" className="btn small" title={translate('call.answerAudio')} aria-label={translate('call.answerAudio')} onClick={() => answer(false)}>
              📞
            </button>
            {call.kind === 'video' ? (
              <button type="button" className="btn small" title={translate('call.answerVideo')} aria-label={translate('call.answerVideo')} onClick={() => answer(true)}>
                🎥
              </button>
            ) : (
              <button type="button" className="btn small primary" onClick={() => answer(false)}>
                {translate('call.answer')}
              </button>
            )}
          </>
        ) : (
          <span className="error">{translate('err.calls_unsupported')}</span>
        )}
      </div>
    </div>
  );
}
