// Reading text pasted from other apps: a WhatsApp chat export and the header lines of a copied e-mail.

export interface ImportedMessage {
  /** The date and time as the export wrote them. */
  sentAt: string;
  author: string;
  body: string;
}

export const importSources = ['whatsapp', 'slack', 'email', 'teams', 'other'] as const;
export type ImportSource = (typeof importSources)[number];

// [3/4/24, 2:15 p. m.] Ana: hola  ·  03.04.2024 14:15:09 - Ana: hola  ·  3-4-24 2:15pm Ana: hola
const LINE =
  /^\u200e?\[?(\d{1,2}[/.-]\d{1,2}[/.-]\d{2,4}),?\s+(\d{1,2}:\d{2}(?::\d{2})?(?:\s?[ap]\.?\s?m\.?)?)\]?\s+(?:- )?([^:]{1,60}): (.*)$/i;
const MEDIA_ONLY = /^<\s*(?:multimedia omitido|media omitted)\s*>$/i;

/** The messages of a WhatsApp export; a line that starts no message belongs to the one before it. */
export function parseWhatsAppExport(text: string): ImportedMessage[] {
  const messages: ImportedMessage[] = [];
  for (const line of text.replace(/\r/g, '').split('\n')) {
    const match = LINE.exec(line);
    if (match) {
      const [, date, time, author, body] = match;
      messages.push({ sentAt: `${date} ${time}`, author: author!.trim(), body: body!.trim() });
    } else if (line.trim() && messages.length > 0) {
      const last = messages[messages.length - 1]!;
      last.body = `${last.body}\n${line.trimEnd()}`;
    }
  }
  return messages
    .map((m) => ({ ...m, body: m.body.trim() }))
    .filter((m) => m.body !== '' && !MEDIA_ONLY.test(m.body));
}

function headerValue(lines: readonly string[], names: readonly string[]): string | null {
  for (const line of lines) {
    const lower = line.toLowerCase();
    const name = names.find((n) => lower.startsWith(n));
    if (name) return line.slice(name.length).trim();
  }
  return null;
}

/** The sender and subject of a pasted e-mail, from its first "De:"/"From:" and "Asunto:"/"Subject:" lines. */
export function mailHeaderFields(text: string): { from: string | null; subject: string | null } {
  const lines = text.replace(/\r/g, '').split('\n').map((line) => line.trimStart());
  return { from: headerValue(lines, ['de:', 'from:']), subject: headerValue(lines, ['asunto:', 'subject:']) };
}
