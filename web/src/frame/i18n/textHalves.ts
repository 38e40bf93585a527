export type Dictionary = Readonly<Record<string, string>>;

export interface TextModule {
  readonly es: Dictionary;
  readonly en: Dictionary;
}

/** One flat dictionary from the halves of every text module of a language. */
export function mergeHalves(halves: Record<string, Dictionary>): Dictionary {
  return Object.assign({}, ...Object.values(halves)) as Dictionary;
}
