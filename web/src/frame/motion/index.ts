export { motionAllowed, watchMotion } from './motionRule';
export { MOTION_BURST_MS, useMotion, usePointedAt } from './useMotion';
export { MovingMark } from './MovingMark';
