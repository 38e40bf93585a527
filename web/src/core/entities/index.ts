// The service's records as the client sees them. Field names are the service's JSON names; each
// feature adds the fields it reads. Records are never mutated: the store replaces them.

export type * from './messages';
export type * from './directory';
export type * from './work';
