// Replies read aloud through the browser's speech synthesis; every failure is silent.
import { currentLanguage } from '../frame/i18n';

function synthesis(): SpeechSynthesis | null {
  return typeof window !== 'undefined' && 'speechSynthesis' in window ? window.speechSynthesis : null;
}

/** Speaks a text in the interface's language, cutting off whatever was being spoken. */
export function speakReply(text: string): void {
  const synth = synthesis();
  if (!synth) return;
  try {
    synth.cancel();
    const english = currentLanguage() === 'en';
    // Said as the word it sounds like, not spelled out letter by letter.
    const utterance = new SpeechSynthesisUtterance(text.replace(/(?<![\p{L}\p{N}_])qx(?![\p{L}\p{N}_])/giu, 'cuequis'));
    utterance.lang = english ? 'en-US' : 'es-CO';
    const prefix = english ? 'en' : 'es';
    const voice = synth.getVoices().find((v) => v.lang.toLowerCase().startsWith(prefix));
    if (voice) utterance.voice = voice;
    synth.speak(utterance);
  } catch {
    // Speech is a courtesy: a browser that refuses it changes nothing.
  }
}

export function cancelSpeech(): void {
  try {
    synthesis()?.cancel();
  } catch {
    // Nothing is being spoken that could be stopped.
  }
}
