// What the other features may use of the assistant: its side panel, buttons, cards and sources.
export { AiConsentBanner } from './AiConsentBanner';
export { AssistantActionsCard, AssistantActionsMessage, isAssistantActionsMessage } from './AssistantActionsCard';
export { notesConversationId, openAssistantChat, openNotesChat } from './assistantEntry';
export { parseActionsPayload } from './assistantRules';
export { AssistantThinking } from './AssistantThinking';
export { FormattedText } from './FormattedText';
export { MessageSelectionBar } from './MessageSelectionBar';
export { ReplyForMeButton } from './ReplyForMeButton';
export { SidePanelButton } from './SidePanelButton';
export { conversationSource, waSource } from './sideSource';
export type { SidePanelHost, SidePanelRequest, SideQuote } from './sideSource';
export { loadAssistantSidePanel, loadSuggestRepliesPanel, loadReplyForMeButton } from './loaders';
