// The request of the page's one emoji picker, apart from reacting: the page's root hosts the picker
// from the start and carries only this.
import { tinyStore } from '../../frame/overlays/tinyStore';

export interface PickerRequest {
  x: number;
  y: number;
  onPick: (emoji: string) => void;
  quick: boolean;
  actions: boolean;
}

/** The page's one emoji picker: null while closed. */
export const reactionPicker = tinyStore<PickerRequest | null>(null);

export function openReactionPicker(x: number, y: number, onPick: (emoji: string) => void, options: { quick?: boolean; actions?: boolean } = {}): void {
  reactionPicker.set({ x, y, onPick, quick: options.quick ?? false, actions: options.actions ?? false });
}

export const closeReactionPicker = () => reactionPicker.set(null);
