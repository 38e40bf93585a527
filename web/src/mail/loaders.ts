// The mail picker is fetched when it is first opened.
export const loadPickMailDialog = () => import('./PickMailDialog');
