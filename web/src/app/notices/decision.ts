// Whether a new message notifies and whether it sounds.
import { isUntilActive, isUntilForever } from '../../conversations/quiet/untilTimes';

export interface NotifyDecision {
  fromOther: boolean;
  mutedUntil: string | null | undefined;
  mentioned: boolean;
  dndUntil: string | null | undefined;
  soundOn: boolean;
  hidden: boolean;
  current: boolean;
  farFromEnd: boolean;
}

export function shouldNotify(d: NotifyDecision, now = Date.now()): boolean {
  if (!d.fromOther || isUntilActive(d.dndUntil, now)) return false;
  if (!isUntilActive(d.mutedUntil, now)) return true;
  return d.mentioned && !isUntilForever(d.mutedUntil, now);
}

export function shouldPlaySound(d: NotifyDecision, now = Date.now()): boolean {
  if (!d.soundOn || !shouldNotify(d, now)) return false;
  return d.hidden || !d.current || d.farFromEnd;
}

/** Whether the conversation's message list is scrolled up by more than its own height. */
export function isFarFromEnd(conversationId: string): boolean {
  const list = [...document.querySelectorAll<HTMLElement>('.msgs[data-conv-id]')].find(
    (el) => el.dataset.convId === conversationId,
  );
  if (!list) return false;
  return list.scrollHeight - list.scrollTop - list.clientHeight > list.clientHeight;
}
