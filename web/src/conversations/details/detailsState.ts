// Whether the details panel is open, and the last failure of its member actions per conversation.
import { tinyStore, useTinyStore } from '../../frame/overlays/tinyStore';

/** Wide windows have room for the panel from the start. */
const WIDE_PX = 1180;

export const detailsOpen = tinyStore<boolean>(typeof window !== 'undefined' && window.innerWidth > WIDE_PX);
export const useDetailsOpen = () => useTinyStore(detailsOpen);

export const memberActionError = tinyStore<{ conversationId: string; text: string } | null>(null);
export const useMemberActionError = () => useTinyStore(memberActionError);
