/**
 * The English half of a text module: exactly the keys of the Spanish half, so
 * the compiler refuses a key that one language has and the other lacks.
 */
export type Mirror<T> = { readonly [K in keyof T]: string };
