// The dot of a conversation row while a call goes on in it.
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';

export function InCallDot({ conversationId }: { conversationId: string }) {
  const live = useClientStore((s) => {
    const call = s.calls[conversationId];
    return !!call && !call.endedAt && (call.activeUserIds?.length ?? 0) > 0;
  });
  if (!live) return null;
  return (
    <span className="in-call-dot" role="img" aria-label={translate('call.inCallDot')} title={translate('call.inCallDot')}>
      📞
    </span>
  );
}
