// The call summary is fetched when it is first opened.
export const loadCallSummaryDialog = () => import('./CallSummaryDialog');

// The rooms' dialog and instant start, when the create menu first asks for one.
export const loadRooms = () => import('./rooms');
