import { describe, expect, it } from 'vitest';
import type { Message } from '../core/entities';
import {
  awaitsAnswer, confirmableActions, parseActionsPayload, requestMessages, sendConfirmPattern, type AssistantTurn, type ProposedAction,
} from './assistantRules';

const action = (id: string, fields: Partial<ProposedAction> = {}): ProposedAction => ({
  id, kind: 'send_message', target: 'Ana', text: `texto ${id}`, status: 'pending', token: `tok-${id}-0123456789`, ...fields,
});
const user = (content: string, at = 0): AssistantTurn => ({ role: 'user', content, at });
const reply = (content: string, actions?: ProposedAction[]): AssistantTurn => ({ role: 'assistant', content, at: 0, ...(actions ? { actions } : {}) });

describe('confirming phrases', () => {
  it.each([
    ['Sí, envíalo.', true], ['si envialas', true], ['  MÁNDALO!  ', true], ['manda', true], ['dale', true], ['Send them', true],
    ['send it.', true], ['send', true], ['envíalo mañana', false], ['sí', false], ['send them now', false], ['dale que sí', false], ['sienvíalo', false],
  ])('%j confirms: %s', (text, confirms) => {
    expect(sendConfirmPattern.test(text)).toBe(confirms);
  });

  it('runs only the pending actions of the latest proposal, never an older one', () => {
    const turns = [reply('viejo', [action('old')]), user('y ahora'), reply('nuevo', [action('a'), action('b', { status: 'done' }), action('c')]), user('gracias'), reply('de nada')];
    expect(confirmableActions(turns).map((a) => a.id)).toEqual(['a', 'c']);
    expect(confirmableActions([reply('viejo', [action('old')]), reply('nuevo', [action('n', { status: 'failed' })])])).toEqual([]);
  });
});

describe('a turn request', () => {
  it('carries the last 20 of 45 turns', () => {
    const turns = Array.from({ length: 45 }, (_, i) => user(`turno ${i}`));
    const sent = requestMessages(turns);
    expect(sent).toHaveLength(20);
    expect(sent[0].content).toBe('turno 25');
    expect(sent[19].content).toBe('turno 44');
  });

  it('adds the bracketed summary of a turn\'s actions and cuts every item to 4000 code units without splitting a pair', () => {
    const withActions = reply('Propongo esto', [action('a', { text: 'Hola Ana' }), action('b', { kind: 'create_group', target: 'Flota', text: 'Grupo', status: 'done' })]);
    const long = user('x'.repeat(5000));
    const paired = user(`${'x'.repeat(3999)}😀 fin`);
    const [summary, cut, pair] = requestMessages([withActions, long, paired]);
    expect(summary).toEqual({ role: 'assistant', content: 'Propongo esto\n[pending: send_message → Ana: Hola Ana | done: create_group → Flota: Grupo]' });
    expect(cut.content).toHaveLength(4000);
    expect(pair.content).toBe('x'.repeat(3999));
  });
});

describe('the actions payload', () => {
  it('parses a payload and refuses what is not one', () => {
    const body = JSON.stringify({ k: 'qx.actions', forUserId: 'me', actions: [action('a')] });
    expect(parseActionsPayload(body)).toMatchObject({ forUserId: 'me', suggestions: [] });
    expect(parseActionsPayload('{"k":"qx.actions",')).toBeNull();
    expect(parseActionsPayload('{"k":"qx.actions","forUserId":"me"}')).toBeNull();
  });
});

describe('the thinking line', () => {
  const now = Date.parse('2026-09-29T15:00:00Z');
  const msg = (seq: number, authorId: string, body: string, secondsAgo: number, kind = 'text'): Message => ({
    id: `m${seq}`, conversationId: 'c', seq, authorId, body, kind, createdAt: new Date(now - secondsAgo * 1000).toISOString(),
  });
  it.each([
    ['"@QX" after a space in a group', [msg(1, 'me', 'hola @QX', 10)], false, true],
    ['"@qx" at the start', [msg(1, 'me', '@qx resume', 10)], false, true],
    ['"@qx" glued to the word before', [msg(1, 'me', 'hola@qx', 10)], false, false],
    ['an answer after the request', [msg(1, 'me', 'hola @qx', 10), msg(2, 'qx', 'ok', 5)], false, false],
    ['a request after an older answer', [msg(1, 'qx', 'ok', 50), msg(2, 'me', '@qx otra', 10)], false, true],
    ['exactly 90 s ago', [msg(1, 'me', '@qx', 90)], false, true],
    ['more than 90 s ago', [msg(1, 'me', '@qx', 91)], false, false],
    ['any text in its chat', [msg(1, 'me', 'hola', 10)], true, true],
    ['a system message in its chat', [msg(1, 'me', 'creó el chat', 10, 'system')], true, false],
    ['another person\'s mention', [msg(1, 'bruno', 'hola @qx', 10)], false, false],
  ])('%s', (_, messages, inDm, shown) => {
    expect(awaitsAnswer(messages, 'me', 'qx', inDm, now)).toBe(shown);
  });

  it('decides again as the window grows or changes after the request', () => {
    const chat = Array.from({ length: 200 }, (_, i) => msg(i + 1, i === 150 ? 'me' : 'bruno', i === 150 ? '@qx resume' : 'hola', 20));
    expect(awaitsAnswer(chat, 'me', 'qx', false, now)).toBe(true);
    const more = [...chat, msg(201, 'bruno', 'otra', 5)];
    expect(awaitsAnswer(more, 'me', 'qx', false, now)).toBe(true);
    expect(awaitsAnswer([...more, msg(202, 'qx', 'listo', 1)], 'me', 'qx', false, now)).toBe(false);
    const retracted = more.map((m) => (m.seq === 151 ? { ...m, deletedAt: '2026-09-29T14:59:59Z' } : m));
    expect(awaitsAnswer(retracted, 'me', 'qx', false, now)).toBe(false);
    expect(awaitsAnswer(more, 'bruno', 'qx', true, now)).toBe(true);
  });

  it('keeps each of two windows asked in turn apart as they grow', () => {
    const asked = [msg(1, 'me', '@qx resume', 20), msg(2, 'bruno', 'hola', 10)];
    const answered = [msg(1, 'me', '@qx hola', 30), msg(2, 'qx', 'listo', 20)];
    let a = asked;
    let b = answered;
    for (let seq = 3; seq < 6; seq++) {
      expect([awaitsAnswer(a, 'me', 'qx', false, now), awaitsAnswer(b, 'me', 'qx', false, now)]).toEqual([true, false]);
      a = [...a, msg(seq, 'bruno', 'otra', 5)];
      b = [...b, msg(seq, 'bruno', 'otra', 5)];
    }
    expect(awaitsAnswer([...b, msg(9, 'me', '@qx y esto', 1)], 'me', 'qx', false, now)).toBe(true);
    expect(awaitsAnswer([...a, msg(9, 'qx', 'hecho', 1)], 'me', 'qx', false, now)).toBe(false);
  });
});
