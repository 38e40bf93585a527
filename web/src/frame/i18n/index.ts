export type { Language } from './language';
export {
  browserLanguage,
  storedLanguage,
  currentLanguage,
  currentLocale,
  setLanguage,
  languageReady,
  subscribeLanguage,
  useLanguage,
} from './language';
export type { TextVars } from './translate';
export { translate, pluralText } from './translate';
export { errorText, errorTextOr } from './errorText';
export { systemMessageText } from './systemMessage';
export type { AttachmentCounts } from './format';
export { attachmentSummaryText, formatDueDate, formatMinutesSeconds } from './format';
