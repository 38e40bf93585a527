import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { TaskReportButton } from './TaskReportButton';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo' },
  people: [
    { id: 'me', name: 'Ana Restrepo', kind: 'human', orgId: 'o1' },
    { id: 'bruno', name: 'Bruno Salazar', kind: 'human', orgId: 'o1' },
  ],
  conversations: [{ id: 'c1', kind: 'group', name: 'Ventas', memberIds: ['me', 'bruno'] }],
  waInbox: [],
};
const tasks: Issue[] = [
  { id: 't1', title: '<b>x</b>', status: 'open', conversationId: 'c1', assigneeIds: ['me', 'bruno'] },
  { id: 't2', title: 'Solo de Bruno', status: 'open', conversationId: 'gone', assigneeIds: ['bruno'] },
];

let shown: Shown | null = null;
let saved: string[] = [];

const open = async () => {
  shown = await show('/asuntos', <TaskReportButton />);
  await shown.press(shown.$('button'));
  await settle();
};
const button = (text: string) => [...document.querySelectorAll<HTMLButtonElement>('.modal button')].find((b) => b.textContent === text);

beforeEach(() => {
  setLanguage('es');
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 2, 5, 10, 0));
  clientStore.set({ data, issues: {} });
  saved = [];
  vi.spyOn(URL, 'createObjectURL').mockImplementation(() => 'blob:report');
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    saved.push(this.download);
  });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  delete window.__TOLMUR_SHELL__;
  clientStore.set({ data: null, issues: {} });
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('TaskReportButton', () => {
  it('saves the CSV named with the local day as UTF-8 text', async () => {
    vi.spyOn(clientStore, 'issueReport').mockResolvedValue(tasks);
    const blobs: Blob[] = [];
    vi.mocked(URL.createObjectURL).mockImplementation((blob) => (blobs.push(blob as Blob), 'blob:report'));
    await open();
    expect(document.querySelector('.task-report-counter[data-counter="total"] strong')?.textContent).toBe('1');
    await shown!.press(button('CSV'));
    expect(saved).toEqual(['tolmur-tareas-2026-03-05.csv']);
    expect(blobs[0]?.type).toBe('text/csv;charset=utf-8');
    const bytes = new Uint8Array(await blobs[0]!.arrayBuffer());
    expect([...bytes.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(new TextDecoder().decode(bytes)).toContain('"Ana Restrepo, Bruno Salazar","Ventas"');
  });

  it('writes the page into the window it opened, cut off from the opener', async () => {
    vi.spyOn(clientStore, 'issueReport').mockResolvedValue(tasks);
    const page = document.implementation.createHTMLDocument('');
    const opened = { opener: window as unknown, document: page, focus: vi.fn(), print: vi.fn() };
    const openSpy = vi.spyOn(window, 'open').mockReturnValue(opened as unknown as Window);
    await open();
    const select = document.querySelector<HTMLSelectElement>('.modal select')!;
    await act(async () => {
      select.value = 'team';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(document.querySelector('.task-report-preview .muted')?.textContent).toBe('Todas las tareas asignadas que puedo ver');
    await shown!.press(button('Imprimir / PDF'));
    expect(openSpy).toHaveBeenCalledWith('', '_blank');
    expect(opened.opener).toBeNull();
    expect(page.title).toBe('Informe de tareas');
    expect(page.querySelector('tbody strong')?.textContent).toBe('<b>x</b>');
    expect(page.querySelector('tbody b')).toBeNull();
    expect([...page.querySelectorAll('tbody tr')].map((row) => row.children[2]?.textContent)).toEqual(['Ventas', 'Compartida conmigo']);
    page.querySelector<HTMLButtonElement>('.print-button')!.click();
    expect(opened.print).toHaveBeenCalledOnce();
    expect(opened.focus).toHaveBeenCalled();
    expect(document.querySelector('.modal .error-line')).toBeNull();
  });

  it.each<[string, () => void]>([
    ['a browser that blocks the window', () => void vi.spyOn(window, 'open').mockReturnValue(null)],
    ['the shell', () => {
      window.__TOLMUR_SHELL__ = { invoke: vi.fn(), listen: vi.fn() } as never;
      vi.spyOn(window, 'open');
    }],
  ])('%s refuses the window and the CSV still saves', async (_name, arrange) => {
    arrange();
    vi.spyOn(clientStore, 'issueReport').mockResolvedValue(tasks);
    await open();
    await shown!.press(button('Imprimir / PDF'));
    expect(document.querySelector('.modal .error-line')?.textContent).toBe('Permite abrir la ventana del reporte para imprimir o guardar como PDF.');
    if (window.__TOLMUR_SHELL__) expect(window.open).not.toHaveBeenCalled();
    await shown!.press(button('CSV'));
    expect(saved).toEqual(['tolmur-tareas-2026-03-05.csv']);
  });

  it('shows a failed load beside the button and opens nothing', async () => {
    vi.spyOn(clientStore, 'issueReport').mockRejectedValue(new Error('sin red'));
    await open();
    expect(shown!.$('[role="alert"]')?.textContent).toBeTruthy();
    expect(document.querySelector('.modal')).toBeNull();
    expect(shown!.$<HTMLButtonElement>('button')!.disabled).toBe(false);
  });
});
