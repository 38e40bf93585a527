/**
 * Where the reaction picker shows while one is open. Messages open it; until a conversation view
 * can, nothing is open and the host stays empty.
 */
export function ReactionPickerHost() {
  return null;
}
