export * from './types';
export {
  applyAccountAppearance,
  personalPreferences,
  saveIssuePreferences,
  setConversationPreference,
  updatePersonalPreferences,
  usePersonalPreferences,
} from './personalPreferences';
export { ChatSettingsButton, ChatSettingsDialog } from './ChatSettingsDialog';
