// The call summary is fetched when it is first opened.
export const loadCallSummaryDialog = () => import('./CallSummaryDialog');
