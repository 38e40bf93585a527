// What the other features may use of tasks: their rows, cards, menus and dialogs.
export { ConversationIssuesList } from './ConversationIssuesList';
export { isIssueClosed } from './isIssueClosed';
export { issueMenuItems } from './issueActions';
export { IssueCheckbox } from './IssueCheckbox';
export { openIssueDetail } from './openIssueDetail';
export { issueTimeState } from './issueRules';
export { openNewIssue } from './openNewIssue';
export { SideIssueStrip } from './SideIssueStrip';
export { TaskCard } from './TaskCard';
export { loadNewIssueDialog } from './loaders';
export { installTaskContributions } from './contributions';
