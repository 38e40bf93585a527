// Which files open as text, and whether fetched bytes are text at all.

export const textPreviewMaxBytes = 5_242_880;

/** The part of a file shape the kind tests read. */
export interface FileShape {
  name: string;
  contentType?: string;
  sizeBytes?: number;
}

export function baseType(type: string | undefined): string {
  return (type ?? '').split(';')[0]!.trim().toLowerCase();
}

export function extensionOf(name: string): string {
  const last = name.split(/[\\/]/).pop() ?? '';
  const dot = last.lastIndexOf('.');
  return dot < 0 ? '' : last.slice(dot + 1).toLowerCase();
}

const TEXT_EXTENSIONS = new Set(
  (
    'txt text md markdown mdx rst log csv tsv json jsonc json5 ndjson geojson xml svg html htm xhtml css scss sass less js mjs cjs ' +
    'jsx ts mts cts tsx vue svelte astro py pyi ipynb rb php java kt kts scala groovy gradle go rs c h cc cpp cxx hpp hh cs fs swift ' +
    'm mm dart lua pl pm r jl ex exs erl hs clj elm sql graphql gql proto sh bash zsh fish ps1 bat cmd yml yaml toml ini cfg conf ' +
    'properties env editorconfig gitignore dockerignore dockerfile makefile mk cmake tf tfvars hcl nix diff patch tex bib srt vtt ' +
    'http rest prisma sol zig v vhd asm s wat liquid hbs mustache ejs pug'
  ).split(' '),
);

const TEXT_NAMES = new Set(
  'dockerfile makefile procfile gemfile rakefile jenkinsfile readme license changelog .env .gitignore .npmrc .bashrc .zshrc'.split(' '),
);

const TEXT_APPLICATION =
  /^application\/(json|ld\+json|xml|javascript|ecmascript|typescript|yaml|toml|sql|graphql|x-ndjson|csv|x-(sh|shellscript|python|ruby|perl|php|yaml|toml|httpd-php|sql|tex|javascript|typescript))$/;

export function isTextPreviewable(a: FileShape): boolean {
  const type = baseType(a.contentType);
  if (type.startsWith('image/') && type !== 'image/svg+xml') return false;
  if (type.startsWith('video/') || type.startsWith('audio/') || type === 'application/pdf') return false;
  if (type.startsWith('text/') || TEXT_APPLICATION.test(type)) return true;
  const last = (a.name.split(/[\\/]/).pop() ?? '').toLowerCase();
  return TEXT_EXTENSIONS.has(extensionOf(a.name)) || TEXT_NAMES.has(last);
}

/** A zero byte, or more than a tenth control characters, in the first 8 KiB. */
export function looksBinary(bytes: Uint8Array): boolean {
  const length = Math.min(bytes.length, 8192);
  let controls = 0;
  for (let i = 0; i < length; i += 1) {
    const b = bytes[i]!;
    if (b === 0) return true;
    if (b < 9 || (b >= 14 && b <= 31)) controls += 1;
  }
  return controls > length * 0.1;
}
