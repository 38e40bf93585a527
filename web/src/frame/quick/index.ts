export {
  quickSearch,
  searchPeople,
  searchGroups,
  searchChats,
  conversationFormatter,
  quickResultLimit,
  type QuickResults,
  type QuickSection,
  type ConversationFormatter,
} from './search';
export { firstResultAction, openPersonChat } from './actions';
export { openDirectWith, goToConversation } from './openDirect';
export { useQuickSearch } from './useQuickSearch';
export { SearchField } from './SearchField';
export { PersonRow } from './PersonRow';
export { isMacPlatform, quickSearchShortcut, sidebarSearchHint } from './platform';
