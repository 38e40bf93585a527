const folded = new Map<string, string>();
const FOLD_MEMO_LIMIT = 50_000;

/** The form in which every search compares names and queries: no accents, lower case. */
export function foldText(text: string): string {
  let out = folded.get(text);
  if (out === undefined) {
    // Searches fold the same names on every keystroke; a bounded memo spares the normalization.
    if (folded.size >= FOLD_MEMO_LIMIT) folded.clear();
    out = text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
    folded.set(text, out);
  }
  return out;
}

/** Folding for prefix tests of names: no diacritics at all, lower case, trimmed. */
export function foldForPrefix(text: string): string {
  return text.normalize('NFD').replace(/\p{Diacritic}/gu, '').toLowerCase().trim();
}

/** Compares names ignoring case and accents. */
export function compareNames(a: string, b: string): number {
  const fa = foldText(a);
  const fb = foldText(b);
  return fa < fb ? -1 : fa > fb ? 1 : 0;
}

/** Copies text to the clipboard, falling back to the page's copy command where the clipboard refuses. */
export async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.append(area);
    area.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
    area.remove();
    return copied;
  }
}
