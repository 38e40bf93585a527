// The side panel, the suggested replies and the reply button are fetched when first shown.
export const loadAssistantSidePanel = () => import('./AssistantSidePanel');
export const loadSuggestRepliesPanel = () => import('./SuggestRepliesPanel');
export const loadReplyForMeButton = () => import('./ReplyForMeButton');
