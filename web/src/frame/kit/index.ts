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
  tasksAllowed,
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
  firstName,
} from './titles';
export { formatListTime, formatDayLabel, formatShortDate } from './time';
export { ShownName, visibleDirectionControls } from './names';
export { waChatKey, waChatAsConversation, waInboxChats } from './whatsapp';
export { peopleDirectory, queryMatchesMe, personMatches, type DirectoryGroup } from './people';
export { personColor, personColorIndex, personColorVar, orgAccentColor } from './colors';
export { useMinuteClock, useMinuteValue } from './minuteClock';
export { foldText, copyText } from './text';
export { isSubmitEnter } from './keys';
export { fileSize, formatBytes, mailSizeText } from './sizes';
export { readKey, writeKey, readStored, writeStored, stringList } from './storage';
export { sessionGuard, useSessionGuard, type SessionGuard } from './sessionGuard';
export { PersonAvatar, AgentAvatar, OrgMark, ConversationAvatar, SideChatIcon } from './Avatars';
export { groupWorkspacesByOrg } from './workspaceGroups';
export { linkOrigin, conversationUrl, messageUrl, currentConversationId } from './links';
