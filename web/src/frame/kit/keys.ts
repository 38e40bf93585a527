interface EnterKey {
  key: string;
  keyCode?: number;
  nativeEvent?: { isComposing?: boolean };
}

/**
 * Whether a key press is an Enter that may submit: not the Enter that confirms an input method's
 * composition. WebKit reports that one with key code 229 and without `isComposing`.
 */
export function isSubmitEnter(event: EnterKey): boolean {
  return event.key === 'Enter' && !event.nativeEvent?.isComposing && event.keyCode !== 229;
}
