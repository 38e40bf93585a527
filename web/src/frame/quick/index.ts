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
export { QuickSearchResults } from './QuickSearchResults';
export { PersonRow } from './PersonRow';
export { QuickActions, openComposeDialog, openQuickMenu, quickCreateItems, onComposeShortcut, isComposeShortcut } from './QuickActions';
export { isMacPlatform, quickSearchShortcut, sidebarSearchHint } from './platform';
