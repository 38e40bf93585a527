import { describe, expect, it } from 'vitest';
import type { z } from 'zod';
import {
  agentBody,
  deviceSchema,
  driveDocumentBody,
  integrationBody,
  issueCommentBody,
  linkStateBody,
  loginBody,
  mailShareBody,
  mentionSchema,
  noteBody,
  personalPreferencesBody,
  profileBody,
  sendMessageBody,
  sideChatBody,
  sidePanelMessageBody,
  sidePanelSourceBody,
  sidePanelSuggestBody,
  signBody,
  ssoExchangeBody,
  taskColumnsBody,
  whatsAppAccountBody,
  whatsAppRelinkBody,
  whatsAppShareBody,
} from './schemas';

const A = '3f1c2a56-7d0e-4b8a-9c3d-1e2f3a4b5c6d';
const B = '9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';
const C = 'c0ffee00-1234-4abc-8def-0123456789ab';
const idList = (n: number) => Array.from({ length: n }, () => A);
const verifier = 'v'.repeat(43);
const device = { deviceId: 'device-0001' };
const calendar = {
  from: '2026-03-02T00:00:00-05:00',
  to: '2026-03-06T23:59:00-05:00',
  durationMin: 30,
  timezone: 'America/Bogota',
};

/** The messages a body fails with; an empty list when it passes. */
function messages(schema: z.ZodType, body: unknown): string[] {
  const result = schema.safeParse(body);
  return result.success ? [] : result.error.issues.map((issue) => issue.message);
}

type Case = [name: string, schema: z.ZodType, body: unknown, expected: string[]];

const cases: Case[] = [
  ['white-space body with one attachment', sendMessageBody, { clientMessageId: 'cm-000001', body: '  ', attachmentIds: [A] }, []],
  ['white-space body, nothing attached', sendMessageBody, { clientMessageId: 'cm-000001', body: ' \n ' }, ['body_or_attachments']],
  ['body with a forwarded attachment only', sendMessageBody, { clientMessageId: 'cm-000001', body: '', forwardAttachmentIds: [B] }, []],
  [
    'six attachments and five forwarded ones',
    sendMessageBody,
    { clientMessageId: 'cm-000001', body: 'hola', attachmentIds: idList(6), forwardAttachmentIds: idList(5) },
    ['max_10_attachments'],
  ],
  [
    'five and five attachments',
    sendMessageBody,
    { clientMessageId: 'cm-000001', body: '', attachmentIds: idList(5), forwardAttachmentIds: idList(5) },
    [],
  ],
  ['mention of all, length 4', mentionSchema, { userId: 'all', start: 0, length: 4 }, []],
  ['personal preferences with a known section', personalPreferencesBody, {
    sections: [{ id: A, name: 'Clientes' }],
    conversations: { [B]: { sectionId: A } },
  }, []],
  ['personal preferences with an unknown section', personalPreferencesBody, {
    sections: [{ id: A, name: 'Clientes' }],
    conversations: { [B]: { sectionId: C } },
  }, ['La sección no existe']],
  ['personal preferences with duplicated sections', personalPreferencesBody, {
    sections: [{ id: A, name: 'Uno' }, { id: A, name: 'Dos' }],
  }, ['Secciones duplicadas']],
  ['calendar from 10 to the default end', sidePanelMessageBody, {
    source: `c:${A}`,
    text: '¿Cuándo nos vemos?',
    calendar: { ...calendar, startHour: 10 },
  }, []],
  ['calendar from 19 to the default end', sidePanelSuggestBody, {
    source: `c:${A}`,
    messageIds: ['m1'],
    calendar: { ...calendar, startHour: 19 },
  }, ['Invalid daily hours']],
  ['calendar ending at its start', sidePanelSuggestBody, {
    source: `c:${A}`,
    messageIds: ['m1'],
    calendar: { ...calendar, startHour: 8, endHour: 8 },
  }, ['Invalid daily hours']],
  ['https integration address', integrationBody, { name: 'Avisos', outgoingUrl: 'https://hooks.example.com/in' }, []],
  ['http on localhost', integrationBody, { name: 'Avisos', outgoingUrl: 'http://localhost/hook' }, []],
  ['http on loopback with a port', integrationBody, { name: 'Avisos', outgoingUrl: 'http://127.0.0.1:8080/hook' }, []],
  ['http on another host', integrationBody, { name: 'Avisos', outgoingUrl: 'http://hooks.example.com/in' }, ['Debe ser https']],
  ['http on a host that only begins with localhost', integrationBody, { name: 'Avisos', outgoingUrl: 'http://localhost.evil.example/' }, ['Debe ser https']],
  ['no integration address', integrationBody, { name: 'Avisos', outgoingUrl: null }, []],
  ['conversation source', sidePanelSourceBody, { source: `c:${A.toUpperCase()}` }, []],
  ['WhatsApp chat source', sidePanelSourceBody, { source: `wa:${A}:573001112233@s.whatsapp.net` }, []],
  ['source of another kind', sidePanelSourceBody, { source: `mail:${A}` }, ['Fuente inválida']],
  ['WhatsApp source with white space', sidePanelSourceBody, { source: `wa:${A}:573 001` }, ['Fuente inválida']],
  ['phone with digits, spaces and signs', whatsAppAccountBody, { label: 'Ventas', kind: 'business', pairPhone: '+57 (300) 111-2233' }, []],
  ['phone with letters', whatsAppAccountBody, { label: 'Ventas', kind: 'business', pairPhone: '300 CALL ME' }, ['Solo números']],
  ['relink phone with letters', whatsAppRelinkBody, { pairPhone: 'abc' }, ['Solo números']],
  ['profile phone with a letter', profileBody, { phone: '300x' }, ['Teléfono inválido']],
  ['mail shared to nobody', mailShareBody, { provider: 'google', messageId: 'm1' }, ['Elige al menos un chat']],
  ['WhatsApp share without a message', whatsAppShareBody, { accountId: A, jid: '57300@s', conversationId: B }, ['Elige al menos un mensaje']],
  ['link state with neither flag', linkStateBody, {}, ['saved_or_seen']],
  ['side chat on a message and a task', sideChatBody, { messageId: A, issueId: B, userIds: [C] }, ['message_or_issue']],
  ['side chat on a task', sideChatBody, { issueId: B, userIds: [C] }, []],
  ['empty task comment', issueCommentBody, {}, ['Escribe algo o adjunta un archivo']],
  ['select column without options', taskColumnsBody, { columns: [{ name: 'Etapa', type: 'select' }] }, ['Una lista desplegable necesita opciones']],
  ['agent name with a symbol', agentBody, { name: 'bot$' }, ['Usa letras, números, espacio, punto, guion o guion bajo']],
  ['agent name in another script', agentBody, { name: '@Ñandú bot_2' }, []],
  ['drive document for a space and a chat', driveDocumentBody, {
    workspaceId: A,
    conversationId: B,
    name: 'Acta',
    format: 'docx',
    content: '',
  }, ['Elige un espacio o una conversación, no ambos']],
  ['note link without a scheme', noteBody, { title: 'Ideas', links: ['example.com'] }, ['Usa un enlace http o https']],
  ['note tag without its reference', noteBody, { title: 'Ideas', tags: [{ kind: 'issue', label: 'Tarea' }] }, ['Falta la referencia']],
  ['signature off the page', signBody, {
    clientMessageId: 'cm-000001',
    placements: [{ type: 'text', text: 'Ana', page: 1, x: 0.9, y: 0.1, w: 0.2, h: 0.05 }],
  }, ['outside_page']],
  ['sso exchange with the snake-case verifier', ssoExchangeBody, { code: 'c'.repeat(16), code_verifier: verifier, device }, []],
];

describe('request schemas', () => {
  it.each(cases)('%s', (_name, schema, body, expected) => {
    expect(messages(schema, body)).toEqual(expected);
  });

  it('rejects a mention shorter than two characters', () => {
    expect(mentionSchema.safeParse({ userId: A, start: 0, length: 1 }).success).toBe(false);
  });

  it('fills the defaults the service applies', () => {
    expect(deviceSchema.parse(device)).toEqual({
      deviceId: 'device-0001',
      name: 'Navegador',
      platform: 'web',
      contract: '2026-09-29.2',
    });
    expect(loginBody.parse({ email: ' Ana@Example.COM ', password: 'x', device }).email).toBe('ana@example.com');
    expect(ssoExchangeBody.parse({ code: 'c'.repeat(16), code_verifier: verifier, device })).toMatchObject({
      codeVerifier: verifier,
    });
  });
});
