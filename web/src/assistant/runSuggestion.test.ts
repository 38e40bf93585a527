import { describe, expect, it, vi } from 'vitest';
import { translate } from '../frame/i18n';
import { runSuggestion, runSuggestions } from './runSuggestion';
import type { SidePanelHost, SideSuggestion } from './sideSource';

const suggestion = (fields: Partial<SideSuggestion>): SideSuggestion => ({ id: 's', kind: 'summary', title: '', forMessageIds: ['m1', 'm2'], ...fields });

function recordingHost(withPerson = true) {
  const calls: unknown[][] = [];
  const host: SidePanelHost = {
    useDraft: (text) => void calls.push(['useDraft', text]),
    task: (t) => void calls.push(['task', t]),
    reminder: (r) => void calls.push(['reminder', r]),
    ...(withPerson ? { messagePerson: (name: string, text: string) => void calls.push(['messagePerson', name, text]) } : {}),
  };
  return { host, calls };
}

describe('runSuggestion', () => {
  it.each<[string, Partial<SideSuggestion>, boolean, unknown[]]>([
    ['a reply with a draft', { kind: 'reply', draft: 'Va' }, true, ['useDraft', 'Va']],
    ['a reply without a draft', { kind: 'reply' }, true, ['ask', 'qxs.chipReply', ['m1', 'm2']]],
    ['a task', { kind: 'task', title: 'Crear tarea: llamar a Ana', params: { assigneeName: 'Bruno', due: '2026-12-20' } }, true,
      ['task', { title: 'llamar a Ana', assigneeName: 'Bruno', due: '2026-12-20', messageId: 'm1' }]],
    ['a task, any case and spacing', { kind: 'task', title: '  CREATE TASK :  call Ana', forMessageIds: [] }, true,
      ['task', { title: 'call Ana', assigneeName: undefined, due: undefined, messageId: undefined }]],
    ['a task titled without the prefix', { kind: 'task', title: 'Crear tarea para Ana' }, true,
      ['task', { title: 'Crear tarea para Ana', assigneeName: undefined, due: undefined, messageId: 'm1' }]],
    ['a reminder', { kind: 'reminder', title: 'Recordatorio: pagar', params: { due: '2026-12-20' } }, true, ['reminder', { title: 'pagar', due: '2026-12-20', messageId: 'm1' }]],
    ['a message to a person', { kind: 'message_person', draft: 'Hola', params: { personName: 'Carla' } }, true, ['messagePerson', 'Carla', 'Hola']],
    ['a message to a person the host cannot write', { kind: 'message_person', draft: 'Hola', params: { personName: 'Carla' } }, false, ['useDraft', 'Hola']],
    ['a message without a name', { kind: 'message_person', draft: 'Hola' }, true, ['useDraft', 'Hola']],
    ['a summary', { kind: 'summary' }, true, ['ask', 'qxs.summaryOf', ['m1', 'm2']]],
    ['an unknown kind', { kind: 'other' }, true, ['ask', 'qxs.summaryOf', ['m1', 'm2']]],
  ])('%s', async (_name, fields, withPerson, expected) => {
    const { host, calls } = recordingHost(withPerson);
    await runSuggestion(suggestion(fields), host, (text, ids) => void calls.push(['ask', text, ids]));
    // Questions go back to the panel in the current language.
    expect(calls).toEqual([expected[0] === 'ask' ? ['ask', translate(expected[1] as string), expected[2]] : expected]);
  });
});

describe('runSuggestions', () => {
  it('runs the chosen ones in list order, each after the one before has finished', async () => {
    const log: string[] = [];
    const dialogs: (() => void)[] = [];
    const opened = (name: string) => {
      log.push(`open ${name}`);
      return new Promise<void>((done) => dialogs.push(() => (log.push(`close ${name}`), done())));
    };
    const host: SidePanelHost = { useDraft: (t) => void log.push(`draft ${t}`), task: () => opened('task'), reminder: () => opened('reminder') };
    const list = [
      suggestion({ id: 'a', kind: 'reminder', title: 'r' }),
      suggestion({ id: 'skip', kind: 'reply', draft: 'no' }),
      suggestion({ id: 'b', kind: 'task', title: 't' }),
      suggestion({ id: 'c', kind: 'reply', draft: 'sí' }),
    ];
    const run = runSuggestions(list, new Set(['c', 'b', 'a']), host, vi.fn());
    await vi.waitFor(() => expect(dialogs).toHaveLength(1));
    expect(log).toEqual(['open reminder']);
    dialogs[0]();
    await vi.waitFor(() => expect(dialogs).toHaveLength(2));
    expect(log).toEqual(['open reminder', 'close reminder', 'open task']);
    dialogs[1]();
    await run;
    expect(log).toEqual(['open reminder', 'close reminder', 'open task', 'close task', 'draft sí']);
  });
});
