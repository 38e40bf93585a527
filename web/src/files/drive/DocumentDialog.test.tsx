import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { settle, show, type Shown } from '../../frame/testing/render';
import { DocumentDialog } from './DocumentDialog';

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  vi.spyOn(clientStore, 'request').mockResolvedValue({});
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
});

const choose = (select: HTMLSelectElement, value: string) =>
  act(async () => {
    select.value = value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });

describe('document dialog', () => {
  it('hints by format, and creates in the scope and folder with the chosen privacy and the trimmed name', async () => {
    const created = vi.fn();
    shown = await show('/archivos', <DocumentDialog scope="chat:c1" folderId="f1" visibility="shared" onCreated={created} onClose={() => undefined} />);
    const [format, privacy] = [...document.querySelectorAll<HTMLSelectElement>('.drive-document select')];
    const hints: string[] = [];
    for (const value of ['docx', 'xlsx', 'pptx']) {
      await choose(format!, value);
      hints.push(document.querySelector('.drive-document-hint')!.textContent!);
    }
    expect(hints.map((h) => h.split(' ').slice(0, 3).join(' '))).toEqual(['Escribe el contenido.', 'Una fila por', 'La primera línea']);
    expect(privacy!.value).toBe('shared');
    await choose(privacy!, 'private');
    await shown.type('.drive-document input', '  Informe  ');
    await shown.submit();
    await settle();
    expect(clientStore.request).toHaveBeenCalledWith('/drive/documents', {
      method: 'POST',
      json: { conversationId: 'c1', folderId: 'f1', visibility: 'private', name: 'Informe', format: 'pptx', content: '' },
    });
    expect(created).toHaveBeenCalledOnce();
  });

  it('offers no privacy in the personal drive and creates there as private', async () => {
    shown = await show('/archivos', <DocumentDialog scope="me" folderId={null} visibility="shared" onCreated={() => undefined} onClose={() => undefined} />);
    expect(document.querySelectorAll('.drive-document select')).toHaveLength(1);
    await shown.type('.drive-document input', 'Notas');
    await shown.submit();
    await settle();
    expect(vi.mocked(clientStore.request).mock.calls[0]![1]).toMatchObject({ json: { visibility: 'private', folderId: null } });
  });
});
