// The offer to move my call here, or join it too, while it runs on another of my devices.
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { conversationTitle } from '../frame/kit/titles';
import { openOverlayFrom } from '../frame/overlays';
import { useCurrentCall, withEngine } from './callHooks';
import { deviceLabel, otherDeviceCall } from './callScreenRules';

export function OtherDeviceCallBar() {
  const calls = useClientStore((s) => s.calls);
  const data = useClientStore((s) => s.data);
  const live = useCurrentCall();
  const found = otherDeviceCall(calls, clientStore.deviceKey);
  if (!found || !data || live?.call.id === found.call.id) return null;
  const { call, device } = found;
  const label = deviceLabel(device);
  const conversation = data.conversations.find((c) => c.id === call.conversationId);
  const chat = (conversation && conversationTitle(data, conversation)) || translate('call.title');
  return (
    <div className="other-device-bar" role="status">
      <span>
        {'📞 '}
        {translate('call.otherDevice', { device: 'key' in label ? translate(label.key) : label.text, chat })}
      </span>
      <button type="button" className="btn small primary" onClick={() => void withEngine((engine) => engine.passHere(call.id, device.deviceKey))}>
        {translate('call.passHere')}
      </button>
      <button type="button" className="btn small" onClick={() => void withEngine((engine) => engine.joinCall(call.id, false))}>
        {translate('call.joinToo')}
      </button>
      <button type="button" className="btn small ghost" onClick={() => void openOverlayFrom(() => import('./callDialogs'), (dialogs, close) => <dialogs.AddToCallDialog call={call} onClose={close} />)}>
        {translate('call.addShort')}
      </button>
    </div>
  );
}
