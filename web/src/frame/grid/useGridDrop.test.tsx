import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../core/store/clientStore';
import { show, type Shown } from '../testing/render';
import { mailDragType, waMessageDragType } from './dragData';
import { planGrid } from './gridPlan';
import { loadPaneGrid, paneGridState } from './paneGridStore';
import { GridDropOverlay, useGridDrop } from './useGridDrop';

const chat = 'c1';
const mailKey = 'mail:google:m0';

/** A grid root with a conversation cell, a mail cell and room outside both, wired like the workspace's. */
function Probe({ open }: { open: string[] }) {
  const plan = planGrid({
    id: null,
    side: false,
    wide: true,
    open,
    conversationIds: new Set([chat]),
    collapsed: [],
    expanded: null,
    active: null,
    kind: 'classic',
    order: [],
    tallList: [],
    wideList: [],
    positions: {},
    columns: [],
    split: { col: 0.5, row: 0.5 },
  });
  const drop = useGridDrop({ plan, wide: true, name: (key) => (key === chat ? 'Ventas' : 'Correo') });
  return (
    <div className="split-root" {...drop.handlers}>
      <p className="outside">grid</p>
      {plan.shown.map((key) => (
        <section key={key} className={['split-cell', ...drop.cell(key).classes].join(' ')} data-pane={key}>
          <span className="inside">{key}</span>
        </section>
      ))}
      <GridDropOverlay label={drop.label} />
    </div>
  );
}

const mail = JSON.stringify({ provider: 'google', id: 'm1', subject: 'Factura', from: 'Ana' });
const message = JSON.stringify({ accountId: 'a1', jid: 'j1', messageId: 'w1', chatName: 'Ana', text: 'hola' });

let shown: Shown;

async function dragTo(type: 'dragover' | 'drop', selector: string, data: Record<string, string>): Promise<boolean> {
  const transfer = new DataTransfer();
  for (const [kind, value] of Object.entries(data)) transfer.setData(kind, value);
  const event = new DragEvent(type, { bubbles: true, cancelable: true });
  // happy-dom's drag events leave out the data transfer they are given.
  Object.defineProperty(event, 'dataTransfer', { value: transfer });
  await act(async () => {
    shown.$(selector)!.dispatchEvent(event);
  });
  return event.defaultPrevented;
}

beforeEach(async () => {
  localStorage.clear();
  history.replaceState(null, '', '/');
  localStorage.setItem('tolmur:split', JSON.stringify([chat, mailKey]));
  loadPaneGrid();
  shown = await show('/cuadricula', <Probe open={[chat, mailKey]} />);
});

afterEach(() => {
  shown.unmount();
  vi.restoreAllMocks();
});

describe('the grid as a drop target', () => {
  it('shares a mail dropped on a conversation cell into it, marking the cell as the target', async () => {
    const share = vi.spyOn(clientStore, 'shareMail').mockResolvedValue([]);
    expect(await dragTo('dragover', `[data-pane="${chat}"] .inside`, { [mailDragType]: mail })).toBe(true);
    expect(shown.$('.split-drop')?.textContent).toBe('⊞ Drop to bring it to “Ventas”');
    expect(shown.$(`[data-pane="${chat}"]`)?.classList.contains('is-target')).toBe(true);
    expect(await dragTo('drop', `[data-pane="${chat}"] .inside`, { [mailDragType]: mail })).toBe(true);
    expect(share).toHaveBeenCalledWith({ provider: 'google', messageId: 'm1', conversationIds: [chat] });
    expect(paneGridState().open).toEqual([chat, mailKey]);
    expect(shown.$('.split-drop')).toBeNull();
  });

  it('opens the same mail as a pane when dropped on a mail cell or outside the cells', async () => {
    const share = vi.spyOn(clientStore, 'shareMail');
    expect(await dragTo('dragover', `[data-pane="${mailKey}"]`, { [mailDragType]: mail })).toBe(true);
    expect(shown.$('.split-drop')?.textContent).toBe('⊞ Drop to open it beside (3 of 8)');
    expect(shown.$('.is-target')).toBeNull();
    await dragTo('drop', `[data-pane="${mailKey}"]`, { [mailDragType]: mail });
    expect(paneGridState().open).toEqual([chat, mailKey, 'mail:google:m1']);
    expect(paneGridState().meta['mail:google:m1']).toEqual({ title: 'Factura', sub: 'Ana' });
    await dragTo('drop', '.outside', { [mailDragType]: JSON.stringify({ provider: 'microsoft', id: 'm2' }) });
    expect(paneGridState().open).toEqual([chat, mailKey, 'mail:google:m1', 'mail:microsoft:m2']);
    expect(share).not.toHaveBeenCalled();
  });

  it('takes a WhatsApp message only over a conversation cell', async () => {
    const share = vi.spyOn(clientStore, 'shareWhatsApp').mockResolvedValue([]);
    expect(await dragTo('dragover', `[data-pane="${mailKey}"]`, { [waMessageDragType]: message })).toBe(false);
    expect(await dragTo('dragover', '.outside', { [waMessageDragType]: message })).toBe(false);
    expect(shown.$('.split-drop')).toBeNull();
    expect(await dragTo('dragover', `[data-pane="${chat}"]`, { [waMessageDragType]: message })).toBe(true);
    await dragTo('drop', `[data-pane="${chat}"]`, { [waMessageDragType]: message });
    expect(share).toHaveBeenCalledWith({ accountId: 'a1', jid: 'j1', messageId: 'w1', conversationIds: [chat] });
  });

  it('clears the hover on Escape and when the window loses focus', async () => {
    await dragTo('dragover', '.outside', { [mailDragType]: mail });
    expect(shown.$('.split-root > .split-drop')).not.toBeNull();
    await act(async () => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    });
    expect(shown.$('.split-drop')).toBeNull();
    await dragTo('dragover', '.outside', { [mailDragType]: mail });
    await act(async () => {
      window.dispatchEvent(new Event('blur'));
    });
    expect(shown.$('.split-drop')).toBeNull();
  });
});
