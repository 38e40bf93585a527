// The new-task dialog is fetched when it is first opened.
export const loadNewIssueDialog = () => import('./NewIssueDialog');
