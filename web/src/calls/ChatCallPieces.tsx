// The call pieces a conversation places: the call buttons in its head, the banner of a call going on
// without this page, and the dot of a conversation row.
import { useEffect } from 'react';
import type { Conversation } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { personById } from '../frame/kit/lookups';
import { useCurrentCall, withEngine } from './callHooks';
import { firstName } from '../frame/kit';

const kindIcon = (kind: 'audio' | 'video') => (kind === 'video' ? '🎥' : '📞');

export function CallButtons({ conv }: { conv: Conversation }) {
  const enabled = useClientStore((s) => s.data?.features?.calls === true);
  const known = useClientStore((s) => conv.id in s.calls);
  const allowed = enabled && conv.canPost !== false;
  useEffect(() => {
    if (allowed && !known) clientStore.loadCall(conv.id).catch(() => undefined);
  }, [allowed, known, conv.id]);
  if (!allowed) return null;
  const start = (kind: 'audio' | 'video') => void withEngine((engine) => engine.startCall(conv.id, kind));
  return (
    <span className="call-buttons">
      <button type="button" className="icon-btn" title={translate('call.audio')} aria-label={translate('call.audio')} onClick={() => start('audio')}>
        📞
      </button>
      <button type="button" className="icon-btn" title={translate('call.video')} aria-label={translate('call.video')} onClick={() => start('video')}>
        🎥
      </button>
    </span>
  );
}

export function ActiveCallBanner({ conversationId }: { conversationId: string }) {
  const call = useClientStore((s) => s.calls[conversationId] ?? null);
  const data = useClientStore((s) => s.data);
  const live = useCurrentCall();
  if (!call || !data?.features?.calls || live?.call.id === call.id) return null;
  const names = (call.activeUserIds ?? [])
    .map((id) => firstName(personById(data, id)?.name ?? call.names?.[id]))
    .filter(Boolean);
  return (
    <div className="call-banner" role="status">
      <span>
        {kindIcon(call.kind)} {translate('call.inProgress')}
        {names.length ? ` · ${names.join(', ')}` : ''}
        {call.transcribing ? ` · ${translate('call.transcribingShort')}` : ''}
      </span>
      <button type="button" className="btn small" onClick={() => void withEngine((engine) => engine.joinCall(call.id, false))}>
        {translate('call.join')}
      </button>
    </div>
  );
}

// The row dot lives apart so that the lists load it without the head's call buttons.
export { InCallDot } from './InCallDot';
