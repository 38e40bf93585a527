// Turns each store notice into sounds, toasts, message bubbles and system notifications.
import type { Bootstrap, Conversation } from '../../core/entities';
import type { StoreNotice } from '../../core/notices';
import { shellBridge } from '../../core/shellBridge';
import { clientStore } from '../../core/store/clientStore';
import { isUntilActive } from '../../conversations/quiet/untilTimes';
import { reminderText } from '../../conversations/schedule/reminderText';
import { ringIncomingCall, stopRinging } from '../../calls/ringing';
import { loadEngine } from '../../calls/callHooks';
import { currentCall } from '../../calls/liveCallState';
import type { CallTranscriptEvent } from '../../calls/callTranscripts';
import { isPaneVisible } from '../../frame/grid/paneGridStore';
import { currentLanguage, translate } from '../../frame/i18n';
import { firstName, conversationTitle, personById } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { currentPathname, navigate, withBase } from '../../frame/router';
import { playMessageSound } from '../../frame/notices/audio';
import { showMessageBubble } from '../../frame/notices/bubbles';
import { isFarFromEnd, shouldNotify, shouldPlaySound } from './decision';
import { messageNoticeText, notificationPlace, reactionExcerpt } from './messageText';
import { isSoundOn } from '../../frame/notices/soundSetting';

const FOLLOW_UP_MS = 90_000;
const callNotifications = new Map<string, Notification>();
let rememberedChat: { path: string; at: number } | null = null;

const isHidden = () => document.visibilityState !== 'visible';
const chatPath = (conversationId: string, seq?: number | null) =>
  `/c/${conversationId}` + (seq === undefined || seq === null ? '' : `?m=${seq}`);

function isInView(conversationId: string): boolean {
  return currentPathname() === `/c/${conversationId}` || isPaneVisible(conversationId);
}

interface SystemNotice {
  title: string;
  body?: string;
  tag: string;
  target: string;
  requireInteraction?: boolean;
}

function notify({ title, body, tag, target, requireInteraction }: SystemNotice): Notification | null {
  try {
    const notification = new Notification(title, {
      body: body ?? '',
      tag,
      icon: withBase('/icon-192.png'),
      ...(requireInteraction ? { requireInteraction: true } : {}),
    });
    notification.onclick = () => {
      window.focus();
      navigate(target);
      notification.close();
    };
    return notification;
  } catch {
    return null;
  }
}


function openAction(target: string) {
  return { label: translate('rem.open'), run: () => navigate(target) };
}

function conversationOf(data: Bootstrap, id: string): Conversation | undefined {
  return data.conversations.find((c) => c.id === id);
}

function onMessage(data: Bootstrap, notice: Extract<StoreNotice, { kind: 'message' }>, canNotify: () => boolean): void {
  const { message, conversationId, mentioned } = notice;
  const c = conversationOf(data, conversationId);
  const hidden = isHidden();
  const current = isInView(conversationId);
  const decision = {
    fromOther: message.authorId !== data.me.id && message.kind === 'text',
    mutedUntil: c?.mutedUntil,
    mentioned,
    dndUntil: data.me.dndUntil,
    soundOn: isSoundOn(),
    hidden,
    current,
    farFromEnd: current && !hidden && isFarFromEnd(conversationId),
  };
  if (!shouldNotify(decision)) return;
  if (shouldPlaySound(decision)) playMessageSound(c?.sound ?? data.me.messageSound ?? null, mentioned);
  const author = personById(data, message.authorId)?.name ?? '';
  const text = messageNoticeText(message);
  const place = c ? notificationPlace(data, c) : null;
  const title = c ? conversationTitle(data, c) : '';
  const target = chatPath(conversationId, message.seq);
  if (hidden && canNotify()) {
    const mentionTitle = translate('mention.mentionedYou', { name: author });
    const shown = mentioned
      ? { title: mentionTitle, body: `${place ?? (title || 'tolmur')}: ${text}` }
      : place
        ? { title: place, body: `${author}: ${text}` }
        : { title: c?.kind === 'direct' && author ? author : `${author} · ${title || 'tolmur'}`, body: text };
    notify({ ...shown, tag: conversationId, target });
    if (shellBridge()) rememberedChat = { path: target, at: Date.now() };
  } else if (!current) {
    showMessageBubble({
      conversationId,
      seq: message.seq,
      person: personById(data, message.authorId),
      mentioned,
      body: text,
      title: mentioned ? translate('mention.mentionedYou', { name: author }) : author,
      place: place ?? (c && c.kind !== 'direct' ? title : null),
    });
  }
}

function onReaction(data: Bootstrap, notice: Extract<StoreNotice, { kind: 'reaction' }>, dnd: boolean, canNotify: () => boolean): void {
  const c = conversationOf(data, notice.conversationId);
  if ((!isHidden() && isInView(notice.conversationId)) || dnd || isUntilActive(c?.mutedUntil)) return;
  const name = firstName(personById(data, notice.userId)?.name);
  const text = translate('react.notice', { name, emoji: notice.emoji, excerpt: reactionExcerpt(notice.message) });
  const target = chatPath(notice.conversationId, notice.message.seq);
  if (!isHidden()) showToast(text, openAction(target), 5000);
  else if (canNotify()) notify({ title: text, tag: 'react-' + notice.message.id, target });
}

const TASK_VERBS: Record<string, { es: string; en: string }> = {
  review: { es: 'te pide revisar', en: 'asks you to review' },
  reviewed: { es: 'revisó', en: 'reviewed' },
  ticket: { es: 'nuevo ticket', en: 'new ticket' },
  assigned: { es: 'te asignó', en: 'assigned you' },
};

function onTaskInbox(data: Bootstrap, notice: Extract<StoreNotice, { kind: 'taskInbox' }>, dnd: boolean, canNotify: () => boolean): void {
  const { item, issue } = notice;
  const actor = item.actorId ? (personById(data, item.actorId)?.name ?? translate('common.participant')) : 'tolmur';
  const verb = (TASK_VERBS[item.reason] ?? TASK_VERBS.assigned!)[currentLanguage()];
  const title = issue?.title ?? '';
  const target = `/asuntos?issue=${encodeURIComponent(item.issueId)}`;
  showToast(`📋 ${actor} ${verb}: ${title}`, openAction(target), 12000);
  if (!dnd) playMessageSound(null);
  if (isHidden() && canNotify()) notify({ title: `📋 ${actor} ${verb}`, body: title, tag: 'task-' + item.issueId, target });
}

function onCallRinging(notice: Extract<StoreNotice, { kind: 'callRinging' }>, canNotify: () => boolean): void {
  const { call, callerName, conversationTitle: place } = notice;
  ringIncomingCall(call, callerName, place);
  if (!isHidden() || !canNotify()) return;
  const shown = notify({
    title: `${call.kind === 'video' ? '🎥' : '📞'} ${translate('call.incomingFrom', { name: callerName })}`,
    body: place || '',
    tag: 'call-' + call.id,
    target: chatPath(call.conversationId),
    requireInteraction: true,
  });
  if (shown) callNotifications.set(call.id, shown);
}

function onCallHandled(callId: string): void {
  stopRinging(callId);
  callNotifications.get(callId)?.close();
  callNotifications.delete(callId);
}

export function dispatchNotice(notice: StoreNotice): void {
  const data = clientStore.getState().data;
  if (!data) return;
  const dnd = isUntilActive(data.me.dndUntil);
  // The permission is read only when a notification could be shown: reading it takes the browser a round trip.
  const canNotify = () => !dnd && typeof Notification !== 'undefined' && Notification.permission === 'granted';
  switch (notice.kind) {
    case 'message':
      return onMessage(data, notice, canNotify);
    case 'reaction':
      return onReaction(data, notice, dnd, canNotify);
    case 'mentionsDropped': {
      const names = notice.userIds.map((id) => (id === 'all' ? translate('mention.allLabel') : (personById(data, id)?.name ?? '?')));
      showToast(translate('mention.dropped', { names: names.join(', ') }));
      return;
    }
    case 'callTranscript':
      // Captions belong to the live call; without one on this page the engine need not even load.
      if (currentCall()) void loadEngine().then((engine) => engine.onCallTranscriptEvent(notice.event as unknown as CallTranscriptEvent));
      return;
    case 'callHandled':
      return onCallHandled(notice.callId);
    case 'callRinging':
      return onCallRinging(notice, canNotify);
    case 'taskInbox':
      return onTaskInbox(data, notice, dnd, canNotify);
    case 'eventSoon': {
      const text = translate('cal.soon', { n: notice.minutes, title: notice.event.title });
      const target = chatPath(notice.event.conversationId);
      showToast('📅 ' + text, openAction(target), 15000);
      if (canNotify()) {
        notify({ title: '📅 ' + text, body: notice.event.location ?? '', tag: 'soon-' + notice.event.id, target, requireInteraction: true });
      }
      return;
    }
    case 'reminder': {
      const { reminder } = notice;
      const c = conversationOf(data, reminder.conversationId);
      const about = reminderText(reminder, clientStore.getState().conversations[reminder.conversationId]?.messages);
      const text = about || (c ? conversationTitle(data, c) : '') || 'tolmur';
      const target = chatPath(reminder.conversationId, reminder.messageId ? reminder.messageSeq : null);
      showToast('⏰ ' + text, openAction(target), 12000);
      if (canNotify()) notify({ title: '⏰ ' + translate('rem.alert'), body: text, tag: reminder.id, target, requireInteraction: true });
      return;
    }
  }
}

/** Inside the desktop shell a click on a system notification never reaches the page: focus stands in for it. */
export function takeRememberedChat(now = Date.now()): string | null {
  const remembered = rememberedChat;
  rememberedChat = null;
  return remembered && now - remembered.at < FOLLOW_UP_MS ? remembered.path : null;
}

if (typeof window !== 'undefined') {
  // A move after the notification (a deep link, the user's own click) is newer: focus then opens nothing.
  const forget = () => {
    rememberedChat = null;
  };
  window.addEventListener('tolmur:navigate', forget);
  window.addEventListener('popstate', forget);
  window.addEventListener('focus', () => {
    const path = takeRememberedChat();
    if (path) navigate(path);
  });
}
