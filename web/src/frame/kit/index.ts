export {
  assistantUserId,
  personById,
  orgById,
  childrenByParent,
  directPeerId,
  isSelfChat,
  isAssistantDirect,
  findDirectWith,
  recentDirectPeople,
  workspaceCounterpartOrg,
  postableConversations,
  meAsPerson,
  isSideChat,
  isDerivedThread,
} from './lookups';
export {
  isMuted,
  effectiveUnread,
  hasMentions,
  isThreadOf,
  withThreadUnread,
  threadUnreadTotal,
  lastActivityAt,
  compareConversations,
  conversationBucket,
  bucketConversations,
  type ConversationBucket,
} from './order';
export {
  conversationTitle,
  conversationSubtitle,
  counterpartOrgLabel,
  conversationCounterpart,
  titleWithPlace,
  conversationPreview,
  initials,
} from './titles';
export { formatListTime, formatDayLabel } from './time';
export { waChatKey, waChatAsConversation, waInboxChats } from './whatsapp';
export { peopleDirectory, queryMatchesMe, personMatches, type DirectoryGroup } from './people';
export { personColor, personColorIndex, personColorVar, orgAccentColor } from './colors';
export { useMinuteClock } from './minuteClock';
export { foldText, copyText } from './text';
export { PersonAvatar, AgentAvatar, OrgMark, ConversationAvatar, SideChatIcon } from './Avatars';
export { groupWorkspacesByOrg } from './workspaceGroups';
export { linkOrigin, conversationUrl, messageUrl, currentConversationId } from './links';
