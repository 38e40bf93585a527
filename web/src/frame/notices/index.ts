export { isSoundOn, subscribeSoundOn } from './soundSetting';
export { setSoundOn, unlockAudio, installAudioUnlock, playMessageSound, playTestTone, startRingtone, stopRingtone, previewRingtone } from './audio';
export { showMessageBubble, dismissMessageBubble, MessageBubbles, type MessageBubble } from './bubbles';
export { blinkTitle, useDocumentTitle } from './title';
export { NotificationPrompt } from './NotificationPrompt';
