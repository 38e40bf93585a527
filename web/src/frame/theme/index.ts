export * from './color';
export * from './theme';
export * from './textSize';
