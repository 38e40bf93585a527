import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attachment } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { settle, show, type Shown } from '../../frame/testing/render';
import VoiceNotePlayer from './VoiceNotePlayer';
import { readHeard } from './voiceNotes';

const toasts = vi.hoisted(() => [] as string[]);
vi.mock('../../frame/overlays', async (original) => ({
  ...(await original<typeof import('../../frame/overlays')>()),
  showToast: (text: string) => void toasts.push(text),
}));

const note = { id: 'n1', kind: 'voice', name: 'nota-de-voz.m4a', url: '/api/v1/media/n1', durationMs: 3000, waveform: [] } as unknown as Attachment;

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  toasts.length = 0;
  localStorage.clear();
  vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:note');
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
});
afterEach(() => {
  shown?.unmount();
  shown = null;
});

describe('voice note player', () => {
  it('plays the bytes as a data address typed audio/mp4 when the blob address is not supported', async () => {
    vi.spyOn(clientStore, 'fetchBlob').mockResolvedValue(new Blob(['aac']));
    const sources: string[] = [];
    vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(function (this: HTMLMediaElement) {
      sources.push(this.src);
      return sources.length === 1 ? Promise.reject(new DOMException('no', 'NotSupportedError')) : Promise.resolve();
    });
    shown = await show('/', <VoiceNotePlayer a={note} />);
    expect(shown.$('.voice-note')!.className).toContain('is-unheard');
    await shown.press(shown.$('.voice-play'));
    await vi.waitFor(() => expect(sources).toHaveLength(2));
    await settle();
    expect(sources[0]).toBe('blob:note');
    expect(sources[1]).toMatch(/^data:audio\/mp4;base64,/);
    expect(readHeard()).toEqual(['n1']);
    expect(shown.$('.voice-note')!.className).not.toContain('is-unheard');
    expect(toasts).toEqual([]);
  });

  it('shows "not available" and lets the blob go when playing fails otherwise', async () => {
    vi.spyOn(clientStore, 'fetchBlob').mockResolvedValue(new Blob(['x'], { type: 'audio/webm' }));
    vi.spyOn(HTMLMediaElement.prototype, 'play').mockRejectedValue(new Error(''));
    shown = await show('/', <VoiceNotePlayer a={note} />);
    await shown.press(shown.$('.voice-play'));
    await settle();
    expect(toasts).toEqual(['Adjunto no disponible']);
    expect(readHeard()).toEqual([]);
  });
});
