import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show } from '../../frame/testing/render';
import { TopicEditorDialog } from './TopicEditorDialog';

afterEach(() => vi.restoreAllMocks());

describe('topic editor keys', () => {
  it.each([
    ['an Enter that confirms a composition', { isComposing: true }, 0],
    ['an Enter that WebKit reports with key code 229', { keyCode: 229 }, 0],
    ['a plain Enter', {}, 1],
  ])('on %s saves %i time(s)', async (_name, init, saves) => {
    setLanguage('es');
    const create = vi.spyOn(clientStore, 'createTopic').mockResolvedValue({ id: 't', conversationId: 'c', name: 'Ventas' });
    const shown = await show('/', <TopicEditorDialog conversationId="c" list={[]} onClose={() => {}} />);
    await shown.type('.topic-name', 'Ventas');
    await act(async () => {
      shown.$('.topic-name')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true, ...init }));
    });
    expect(create).toHaveBeenCalledTimes(saves);
    shown.unmount();
  });
});
