export { byPlace, defineSlot, defineSocket, type Contribution, type Slot, type Socket } from './slots';
export * from './points';
export * from './messageActions';
export { PageQuickActions } from './PageQuickActions';
