import { describe, expect, it } from 'vitest';
import { ApiError } from '../core/apiError';
import { parseWaSource } from '../frame/privacy/waPrivacyGuard';
import { conversationSource, isAiConsentError, isReplyChip, sideMessageOf, waSource } from './sideSource';

describe('source keys', () => {
  it('name a conversation and a WhatsApp chat, and the chat key parses back whole', () => {
    expect(conversationSource('0d000000-0000-4000-8000-000000000002')).toBe('c:0d000000-0000-4000-8000-000000000002');
    const key = waSource('a1', '120363@g.us');
    expect(key).toBe('wa:a1:120363@g.us');
    expect(parseWaSource(key)).toEqual({ accountId: 'a1', jid: '120363@g.us' });
    expect(parseWaSource(conversationSource('x'))).toBeNull();
  });
});

describe('isAiConsentError', () => {
  it.each([
    [new ApiError(403, 'ai_consent_required', 'qx'), true],
    [{ code: 'ai_consent_required' }, true],
    [new ApiError(403, 'forbidden', 'no'), false],
    [new Error('ai_consent_required'), false],
    ['ai_consent_required', false],
    [null, false],
  ])('%o → %s', (error, expected) => {
    expect(isAiConsentError(error)).toBe(expected);
  });
});

describe('isReplyChip', () => {
  it.each([
    ['Responder por mí', true],
    ['responder por mi', true],
    ['  RESPONDER  POR MÍ ', true],
    ['Reply for me', true],
    ['reply FOR me', true],
    ['Responder por mí, por favor', false],
    ['¿Qué falta?', false],
  ])('%j → %s', (chip, expected) => {
    expect(isReplyChip(chip)).toBe(expected);
  });
});

describe('sideMessageOf', () => {
  it('keeps the contract shape and drops what it cannot show', () => {
    const m = sideMessageOf({
      id: 'q1',
      role: 'qx',
      body: 'Hola',
      createdAt: 't',
      quoted: [],
      extra: {
        pending: [{ text: 'Factura', messageId: 'm1' }],
        drafts: [{ style: 'warm', text: 'Gracias' }, { style: 'short' }, { style: 'odd', text: 'Va', action: { kind: 'task', title: 'Llamar' } }],
        followUps: ['Más', ''],
        suggestions: [{ id: 's1', kind: 'task', title: 'T', forMessageIds: ['m1', 2] }, { kind: 'task' }],
      },
    });
    expect(m).toEqual({
      id: 'q1',
      role: 'qx',
      body: 'Hola',
      createdAt: 't',
      quoted: null,
      extra: {
        pending: [{ text: 'Factura', messageId: 'm1' }],
        drafts: [
          { style: 'warm', text: 'Gracias' },
          { style: 'short', text: 'Va', action: { kind: 'task', title: 'Llamar', assigneeName: undefined, due: undefined } },
        ],
        followUps: ['Más'],
        suggestions: [{ id: 's1', kind: 'task', title: 'T', detail: undefined, draft: undefined, params: undefined, forMessageIds: ['m1'] }],
      },
    });
    expect(sideMessageOf({ role: 'user', body: 'x' })).toBeNull();
  });
});
