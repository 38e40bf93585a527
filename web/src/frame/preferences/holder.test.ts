import { describe, expect, it } from 'vitest';
import { createPreferencesHolder, type PreferencesHolderDeps } from './holder';
import { conversationFontStyle, emptyPersonalPreferences, type PersonalPreferences } from './types';

interface Call {
  method: string;
  json?: unknown;
  settle(answer?: unknown, error?: unknown): void;
}

/** A holder over a scripted service: every request waits until the test answers it. */
function harness(user: { id: string | null } = { id: 'u1' }) {
  const calls: Call[] = [];
  const applied: PersonalPreferences[] = [];
  const errors: unknown[] = [];
  const focus: (() => void)[] = [];
  const deps: PreferencesHolderDeps = {
    request: <T>(_path: string, options: { method?: string; json?: unknown } = {}) =>
      new Promise<T>((resolve, reject) => {
        calls.push({ method: options.method ?? 'GET', json: options.json, settle: (a, e) => (e ? reject(e) : resolve(a as T)) });
      }),
    signedInUserId: () => user.id,
    applyAppearance: (record) => applied.push(record),
    reportError: (error) => errors.push(error),
    onFocus: (listener) => focus.push(listener),
  };
  const holder = createPreferencesHolder(deps);
  const flush = async () => {
    for (let i = 0; i < 10; i += 1) await Promise.resolve();
  };
  return { holder, calls, applied, errors, focus, user, flush };
}

const record = (conversations: PersonalPreferences['conversations'] = {}, extra: Partial<PersonalPreferences> = {}): PersonalPreferences => ({
  sections: [],
  conversations,
  ...extra,
});

describe('personal preferences holder', () => {
  it('yields the empty record until loaded, shares one load, and applies the appearance of the answer', async () => {
    const h = harness();
    expect(h.holder.recordFor('u1')).toBe(emptyPersonalPreferences);
    const first = h.holder.load('u1');
    const second = h.holder.load('u1');
    expect(second).toBe(first);
    expect(h.calls).toHaveLength(1);
    const answer = record({ c1: { favorite: true } }, { appearance: { mode: 'dark', accent: null } });
    h.calls[0].settle(answer);
    await first;
    expect(h.holder.recordFor('u1')).toBe(answer);
    expect(h.holder.recordFor('u2')).toBe(emptyPersonalPreferences);
    expect(h.applied).toEqual([answer]);
    await h.holder.load('u1');
    expect(h.calls).toHaveLength(1);
  });

  it('ignores an answer that arrives after another user took over', async () => {
    const h = harness();
    const stale = h.holder.load('u1');
    h.user.id = 'u2';
    const fresh = h.holder.load('u2');
    expect(h.calls).toHaveLength(2);
    h.calls[0].settle(record({ c1: { favorite: true } }));
    await stale;
    expect(h.holder.current()).toBe(emptyPersonalPreferences);
    h.calls[1].settle(record({ c9: { archived: true } }));
    await fresh;
    expect(h.holder.recordFor('u2').conversations).toEqual({ c9: { archived: true } });
  });

  it('runs two quick saves one after the other, the second from the record the first produced', async () => {
    const h = harness();
    const favorite = h.holder.update((r) => ({ ...r, conversations: { ...r.conversations, c1: { ...r.conversations.c1, favorite: true } } }));
    const archive = h.holder.update((r) => ({ ...r, conversations: { ...r.conversations, c2: { archived: true } } }));
    await h.flush();
    expect(h.calls.map((c) => c.method)).toEqual(['GET']);
    h.calls[0].settle(record());
    await h.flush();
    expect(h.calls[1]).toMatchObject({ method: 'PUT', json: record({ c1: { favorite: true } }) });
    h.calls[1].settle(record({ c1: { favorite: true } }));
    await favorite;
    await h.flush();
    expect(h.calls[2].method).toBe('GET');
    // Another device archived c3 meanwhile: the fresh reload keeps it.
    h.calls[2].settle(record({ c1: { favorite: true }, c3: { archived: true } }));
    await h.flush();
    expect(h.calls[3].json).toEqual(record({ c1: { favorite: true }, c3: { archived: true }, c2: { archived: true } }));
    h.calls[3].settle(h.calls[3].json);
    await archive;
    expect(Object.keys(h.holder.current().conversations).sort()).toEqual(['c1', 'c2', 'c3']);
  });

  it('reports a failed save once, fails its caller, and goes on with the next save', async () => {
    const h = harness();
    const failing = h.holder.update((r) => r);
    const next = h.holder.update((r) => ({ ...r, sections: [{ id: 's1', name: 'Work' }] }));
    const refused = { status: 400, code: 'invalid_request', message: 'no' };
    await h.flush();
    h.calls[0].settle(record());
    await h.flush();
    h.calls[1].settle(undefined, refused);
    await expect(failing).rejects.toBe(refused);
    expect(h.errors).toEqual([refused]);
    await h.flush();
    h.calls[2].settle(record());
    await h.flush();
    h.calls[3].settle(h.calls[3].json);
    await next;
    expect(h.holder.current().sections).toEqual([{ id: 's1', name: 'Work' }]);
  });

  it('drops a save silently when its user signed out before its turn', async () => {
    const h = harness();
    const blocker = h.holder.update((r) => r);
    const dropped = h.holder.update(() => record({ c1: { favorite: true } }));
    await h.flush();
    h.user.id = null;
    h.calls[0].settle(record());
    await h.flush();
    await blocker;
    await expect(dropped).resolves.toBeUndefined();
    expect(h.calls.map((c) => c.method)).toEqual(['GET']);
    expect(h.errors).toEqual([]);
  });

  it('saves the task view with PATCH and does not apply the appearance again', async () => {
    const h = harness();
    const saved = h.holder.saveIssues({ view: 'board' });
    await h.flush();
    expect(h.calls[0]).toMatchObject({ method: 'PATCH', json: { issues: { view: 'board' } } });
    h.calls[0].settle(record({}, { issues: { view: 'board' }, appearance: { mode: 'dark', accent: null } }));
    await saved;
    expect(h.applied).toEqual([]);
  });

  it('loads once per subscription until loaded, and reloads on focus after the pending saves', async () => {
    const h = harness();
    h.holder.ensureLoaded('u1');
    h.holder.ensureLoaded('u1');
    expect(h.calls).toHaveLength(1);
    h.calls[0].settle(undefined, { status: 0, code: 'network', message: '' });
    await h.flush();
    expect(h.errors).toHaveLength(1);
    h.holder.ensureLoaded('u1');
    expect(h.calls).toHaveLength(2);
    h.calls[1].settle(record());
    await h.flush();
    expect(h.focus).toHaveLength(1);

    const saving = h.holder.update((r) => r);
    await h.flush();
    h.focus[0]();
    await h.flush();
    expect(h.calls.map((c) => c.method)).toEqual(['GET', 'GET', 'GET']);
    h.calls[2].settle(record());
    await h.flush();
    h.calls[3].settle(record());
    await saving;
    await h.flush();
    expect(h.calls.map((c) => c.method)).toEqual(['GET', 'GET', 'GET', 'PUT', 'GET']);
  });
});

describe('conversation font', () => {
  it.each([
    [undefined, 'inherit'],
    [{ font: 'mono' as const }, 'ui-monospace, SFMono-Regular, Consolas, monospace'],
    [{ font: 'serif' as const }, 'Georgia, "Times New Roman", serif'],
  ])('%o -> %s', (prefs, family) => {
    expect(conversationFontStyle(prefs)).toEqual({ fontFamily: family });
  });
});

