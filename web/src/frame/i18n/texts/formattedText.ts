import type { Mirror } from './mirror';

/** Formatted message bodies: code blocks and the download of a long message. */
export const es = {
  'fmt.codeCopied': 'Código copiado',
  'fmt.couldNotCopy': 'No se pudo copiar',
  'fmt.code': 'Código',
  'fmt.copyCode': 'Copiar código',
  'fmt.downloadFullMessage': 'Descargar mensaje completo',
};

export const en: Mirror<typeof es> = {
  'fmt.codeCopied': 'Code copied',
  'fmt.couldNotCopy': 'Could not copy',
  'fmt.code': 'Code',
  'fmt.copyCode': 'Copy code',
  'fmt.downloadFullMessage': 'Download full message',
};
