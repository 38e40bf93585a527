// Finding a person by a name someone typed or an assistant said: accents, case and outer blanks do not
// count, and a first name stands for the full name.
import { foldForPrefix } from './text';
import { firstName } from './titles';

interface Named {
  name: string;
}

/** The first person whose folded name is the name, or whose first word is the name's first word. */
export function firstNameMatch<T extends Named>(people: readonly T[], name: string): T | null {
  const wanted = foldForPrefix(name);
  if (!wanted) return null;
  const word = firstName(wanted);
  return people.find((p) => {
    const folded = foldForPrefix(p.name);
    return folded === wanted || firstName(folded) === word;
  }) ?? null;
}

/** The person of exactly that folded name; else the one person whose first word matches, never a guess among several. */
export function uniqueNameMatch<T extends Named>(people: readonly T[], name: string): T | null {
  const wanted = foldForPrefix(name);
  if (!wanted) return null;
  const exact = people.find((p) => foldForPrefix(p.name) === wanted);
  if (exact) return exact;
  const word = firstName(wanted);
  const byWord = people.filter((p) => firstName(foldForPrefix(p.name)) === word);
  return byWord.length === 1 ? byWord[0] : null;
}
