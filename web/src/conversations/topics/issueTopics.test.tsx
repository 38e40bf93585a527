import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Issue, Topic } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { ToastHost } from '../../frame/overlays';
import { settle, show, type Shown } from '../../frame/testing/render';
import { IssueTopicTag, issueTopicMenu } from './issueTopics';

const rutas: Topic = { id: 'r', conversationId: 'c1', name: 'Rutas', icon: '🌐', color: 'green', position: 0 };
const viejo: Topic = { id: 'v', conversationId: 'c1', name: 'Viejo', icon: '📦', position: 1, archivedAt: '2026-01-01T00:00:00Z' };

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ topics: { c1: [rutas, viejo] } });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
  clientStore.set({ topics: {} });
});

describe('the topic tag of a task', () => {
  it.each([
    ['an active topic', 'r', true, '🌐Rutas×', 'topic-tag c-green'],
    ['an archived topic', 'v', false, '🗄Viejo', 'topic-tag c-gray'],
    ['a topic the conversation does not hold', 'gone', true, '', null],
  ])('%s', async (_case, topicId, canEdit, text, className) => {
    shown = await show('/', <IssueTopicTag issueId="t1" conversationId="c1" topicId={topicId} canEdit={canEdit} />);
    expect(shown.host.textContent).toBe(text);
    expect(shown.$('.topic-tag')?.className ?? null).toBe(className);
  });

  it('"×" clears the topic without opening the task, and the toast\u2019s undo sets it back', async () => {
    const update = vi.spyOn(clientStore, 'updateIssue').mockResolvedValue({ id: 't1' } as Issue);
    const open = vi.fn();
    shown = await show('/', (
      <>
        <div onClick={open}>
          <IssueTopicTag issueId="t1" conversationId="c1" topicId="r" canEdit />
        </div>
        <ToastHost />
      </>
    ));
    await shown.press(shown.$('.issue-topic-clear'));
    await settle();
    expect(open).not.toHaveBeenCalled();
    const toast = [...document.querySelectorAll('.toast')].find((t) => t.textContent?.includes('La tarea quedó sin tema'));
    await shown.press([...(toast?.querySelectorAll('button') ?? [])].find((b) => b.textContent === 'Deshacer'));
    expect(update.mock.calls).toEqual([['t1', { topicId: null }], ['t1', { topicId: 'r' }]]);
  });

  it('loads the topics of a conversation the store lacks once, and again after a failure', async () => {
    const load = vi.spyOn(clientStore, 'loadTopics').mockRejectedValueOnce(new Error('down')).mockResolvedValue([]);
    shown = await show('/', <IssueTopicTag issueId="t1" conversationId="c2" topicId="x" canEdit={false} />);
    await settle();
    shown.unmount();
    shown = await show('/', (
      <>
        <IssueTopicTag issueId="t1" conversationId="c2" topicId="x" canEdit={false} />
        <IssueTopicTag issueId="t2" conversationId="c2" topicId="y" canEdit={false} />
      </>
    ));
    await settle();
    expect(load.mock.calls).toEqual([['c2'], ['c2']]);
  });
});

describe('the topic entry of the task menu', () => {
  it('lists the active topics with the current one ticked and a way to none; nothing without active topics', () => {
    const item = issueTopicMenu('t1', 'r', [rutas, viejo, { ...rutas, id: 's', name: 'Sur', icon: '🎯', position: 2 }]);
    expect(item?.items?.map((i) => (i.divider ? '—' : `${i.icon ?? ''}${i.label}`))).toEqual(['🌐 Rutas  ✓', '🎯 Sur', '—', '⌫Sin tema']);
    expect(issueTopicMenu('t1', null, [rutas])?.items?.map((i) => i.label)).toEqual(['🌐 Rutas']);
    expect(issueTopicMenu('t1', null, [viejo])).toBeNull();
  });
});
