// Names other people chose (authors, bots, files) shown so they cannot rearrange the text around them
// or pass for something they are not.
import type { ReactNode } from 'react';

/** The embedding, override and isolate controls a name can use to reorder what the reader sees. */
const BIDI_CONTROLS: Record<string, string> = {
  '\u202A': 'LRE',
  '\u202B': 'RLE',
  '\u202C': 'PDF',
  '\u202D': 'LRO',
  '\u202E': 'RLO',
  '\u2066': 'LRI',
  '\u2067': 'RLI',
  '\u2068': 'FSI',
  '\u2069': 'PDI',
};
const BIDI_CONTROL = /[\u202A-\u202E\u2066-\u2069]/g;

/**
 * A file name with its direction controls shown as visible marks ("⟨RLO⟩"), so "factura\u202Efdp.exe"
 * reads as the .exe it is instead of "facturaexe.pdf".
 */
export function visibleDirectionControls(name: string): string {
  return name.replace(BIDI_CONTROL, (control) => `⟨${BIDI_CONTROLS[control]}⟩`);
}

/**
 * A name set apart from the text around it (`<bdi>`), so its direction neither flows into nor takes
 * over its neighbours. File names also show their direction controls (`visibleDirectionControls`).
 */
export function ShownName({ name, file = false, className }: { name: string; file?: boolean; className?: string }): ReactNode {
  return <bdi className={className}>{file ? visibleDirectionControls(name) : name}</bdi>;
}
