// What the other features may use of the conversation view and its pieces.
export { conversationMenuItems } from './head/conversationMenuItems';
export { MemberStack } from './head/MemberStack';
export { MessageBody } from './messages/MessageBody';
export { DndStrip } from './quiet/dnd';
export { muteStatusText } from './quiet/muteStatus';
export { DeriveKindBadge } from './threads/LineageBar';
export { orgsOfConversation } from './threads/threads';
export { IssueTopicTag, issueTopicMenu } from './topics/issueTopics';
export { installConversationContributions } from './contributions';
