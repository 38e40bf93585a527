export { dispatchNotice } from './dispatch';
export { shouldNotify, shouldPlaySound, isFarFromEnd, type NotifyDecision } from './decision';
export { isSoundOn, setSoundOn, subscribeSoundOn } from './soundSetting';
export { unlockAudio, installAudioUnlock, playMessageSound, playTestTone, startRingtone, stopRingtone, previewRingtone } from './audio';
export { showMessageBubble, dismissMessageBubble, MessageBubbles, type MessageBubble } from './bubbles';
export { blinkTitle, useDocumentTitle } from './title';
export { NotificationPrompt } from './NotificationPrompt';
