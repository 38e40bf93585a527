// The named places of the screens where other features put their entries, each typed by what its
// host knows when it shows them.
import type { ComponentType } from 'react';
import type { Bootstrap, Conversation, Issue, Message } from '../../core/entities';
import type { MenuItem } from '../overlays';
import { defineSlot, defineSocket, type Contribution } from './slots';

/** A module fetched when its entry is first used, so that the page does not carry it from the start. */
export type Loader<T> = () => Promise<T>;

// Task menus: every task row and card, on every screen that lists tasks.
export interface TaskMenuContext {
  task: Issue;
  data: Bootstrap | null;
}
export interface TaskMenuEntry extends Contribution<TaskMenuContext> {
  item: (ctx: TaskMenuContext) => MenuItem | null;
}
export const taskMenuEntries = defineSlot<TaskMenuContext, TaskMenuEntry>('task menu');
// Places of an open task's own entries; the other features' entries take theirs between them.
export const taskMenuPlace = { complete: 10, subtask: 20, sideChat: 30, work: 40, status: 50, topic: 60, open: 70 } as const;

export interface TaskTagProps {
  issueId: string;
  conversationId: string | null | undefined;
  topicId: string | null | undefined;
  canEdit: boolean;
}
/** The topic tag a task row or card shows. */
export const taskTopicTag = defineSocket<ComponentType<TaskTagProps>>('task topic tag');

/** A conversation shown inside another screen (the call window's chat). */
export interface EmbeddedConversationProps {
  id: string;
  embedded: { onClose: () => void };
}
export const embeddedConversation = defineSocket<Loader<ComponentType<EmbeddedConversationProps>>>('embedded conversation');

export interface ReminderDialogProps {
  conv: Conversation;
  message?: Message | null;
  defaultNote?: string;
  defaultDate?: string;
  onClose: () => void;
}
export const reminderDialog = defineSocket<Loader<ComponentType<ReminderDialogProps>>>('reminder dialog');

/** Opens the dialog that adds people to a conversation. */
export const addPeople = defineSocket<(conversationId: string) => void>('add people');

/** Opens the dialog of a new space; a company preset starts it on the company's own kind. */
export const newSpace = defineSocket<(preset?: { kind: 'company' }) => void>('new space');

// The details panel of a conversation: sections other features add under the conversation's own.
export interface DetailsContext {
  conversation: Conversation;
}
export interface DetailsSection extends Contribution<DetailsContext> {
  Section: ComponentType<{ conv: Conversation }>;
}
export const detailsSections = defineSlot<DetailsContext, DetailsSection>('conversation details');

/** An item a feature adds to another's menu. */
export interface MenuEntry<Ctx> extends Contribution<Ctx> {
  item: (ctx: Ctx) => MenuItem;
}

// The composer's "+" menu: after its own attach and import items, the meetings, mail and tasks of
// the conversation, each only where it applies.
export interface ComposerPlusContext {
  conversation: Conversation;
  data: Bootstrap;
}
export const composerPlusEntries = defineSlot<ComposerPlusContext, MenuEntry<ComposerPlusContext>>('composer plus');
export const composerPlusPlace = { meetingNow: 10, meetingLater: 20, event: 30, mail: 40, whatsapp: 50, newTask: 60, taskHere: 70 } as const;

// The one menu of a conversation, shared by its rows, cards and its own head.
export interface ConversationMenuContext {
  conversation: Conversation;
}
export const conversationMenuEntries = defineSlot<ConversationMenuContext, MenuEntry<ConversationMenuContext>>('conversation menu');
// Places of the menu's own groups of entries; a contribution takes its place between them.
export const conversationMenuPlace = { open: 10, split: 20, pinTop: 30, read: 40, quiet: 50, links: 60, meeting: 70, copyLink: 80, leave: 90 } as const;

/** The create buttons of the roof, which screens show at the right of their page head. */
export const pageQuickActions = defineSocket<ComponentType>('page quick actions');
