// The call engine's guest requests read their answers through this path.
export { readPublicAnswer } from '../core/publicAnswer';
