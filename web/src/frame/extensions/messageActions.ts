// The places of a message row where other features put their entries: the row's action bar, its menu
// and the link to a task made from it.
import type { ComponentType } from 'react';
import { cutCodeUnits } from '../../core/helpers';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import type { MenuItem } from '../overlays';
import { defineSlot, defineSocket, type Contribution } from './slots';

/** What the row knows of a message when it shows the entries of others. */
export interface MessageActionContext {
  message: Message;
  /** The message's conversation; its kind and place hold while the row is shown. */
  conversation: Conversation;
  data: Bootstrap;
  canPost: boolean;
  /** The row is in a side chat shown inside another conversation. */
  embedded: boolean;
  viewOnce: boolean;
  /** The text the message shows, empty for a message without one or of another kind than text. */
  text: string;
}

export interface MessageBarEntry extends Contribution<MessageActionContext> {
  icon: string;
  /** The button's text as the dictionaries hold it, led by its icon, which the bar does not repeat. */
  label: () => string;
  /** `anchor` is the entry's button, for what opens beside it. */
  run: (ctx: MessageActionContext, anchor: HTMLElement) => void;
}
export const messageBarEntries = defineSlot<MessageActionContext, MessageBarEntry>('message action bar');
/** Places of the action bar's buttons, left to right. */
export const messageBarPlace = { react: 10, quick: 20, copy: 30, reply: 40, forward: 50, thread: 60, task: 70, topic: 80, menu: 90 } as const;

export interface MessageMenuEntry extends Contribution<MessageActionContext> {
  /** A group of items; one that starts with a divider is set apart from the group before it. */
  items: (ctx: MessageActionContext) => MenuItem[];
}
export const messageMenuEntries = defineSlot<MessageActionContext, MessageMenuEntry>('message menu');
/** Places of the message menu's groups, top to bottom; a task and a meeting made from the message share the group at `plan`. */
export const messageMenuPlace = {
  selection: 10, react: 20, reply: 30, select: 40, privately: 50, branch: 60, copy: 70, keep: 80, plan: 90, task: 91, meeting: 92, forward: 100, notes: 110, own: 120,
} as const;

/** The open task made from a message, drawn under the message when there is one. */
export const messageTaskLink = defineSocket<ComponentType<{ messageId: string }>>('message task link');

const TITLE_UNITS = 80;

/** The message's text as the one-line title of a task or a meeting made from it. */
export const titleFromMessage = (ctx: Pick<MessageActionContext, 'text'>) => cutCodeUnits(ctx.text.replace(/\s+/g, ' ').trim(), TITLE_UNITS);
