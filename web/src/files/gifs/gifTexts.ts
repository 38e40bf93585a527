// The picker's texts: Spanish and English side by side, chosen by the current language.
import { byLanguage } from '../../frame/i18n';

const TEXTS = {
  button: ['GIF o meme', 'GIF or meme'],
  title: ['GIFs y memes', 'GIFs and memes'],
  gifs: ['GIFs', 'GIFs'],
  memes: ['Memes', 'Memes'],
  close: ['Cerrar', 'Close'],
  searchKlipy: ['Buscar en KLIPY', 'Search KLIPY'],
  searchFree: ['Buscar GIFs libres (Wikimedia Commons)', 'Search free GIFs (Wikimedia Commons)'],
  searchLabel: ['Buscar GIFs', 'Search GIFs'],
  trending: ['Destacados', 'Featured'],
  results: ['Resultados para «{q}»', 'Results for “{q}”'],
  empty: ['No encontramos GIFs para «{q}».', 'No GIFs found for “{q}”.'],
  loading: ['Cargando…', 'Loading…'],
  more: ['Cargar más', 'Load more'],
  sending: ['Enviando…', 'Sending…'],
  retry: ['Reintentar', 'Retry'],
  freeNote: [
    'Catálogo libre y pequeño: GIFs con licencia Creative Commons. Se envía con su atribución.',
    'Small free catalog: Creative Commons GIFs. Sent with their attribution.',
  ],
  templates: ['Plantillas populares', 'Popular templates'],
  filter: ['Filtrar plantillas', 'Filter templates'],
  back: ['← Plantillas', '← Templates'],
  top: ['Texto de arriba', 'Top text'],
  bottom: ['Texto de abajo', 'Bottom text'],
  size: ['Tamaño de letra', 'Text size'],
  send: ['Enviar', 'Send'],
  preview: ['Vista previa del meme', 'Meme preview'],
  memeFail: ['No se pudo cargar la plantilla.', 'Could not load the template.'],
  keys: ['↑↓←→ para moverte · Enter para enviar · Esc para cerrar', '↑↓←→ to move · Enter to send · Esc to close'],
  source: ['Fuente de la plantilla', 'Template source'],
} as const satisfies Record<string, readonly [string, string]>;

export type GifTextKey = keyof typeof TEXTS;

/** The text in the current language, its {name} placeholders filled (a missing value gives nothing). */
export function gifText(key: GifTextKey, values: Record<string, string> = {}): string {
  const [spanish, english] = TEXTS[key];
  return byLanguage(spanish, english).replace(/\{(\w+)\}/g, (_, name: string) => values[name] ?? '');
}
