import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { IMAGE_ACCEPT, pickImageFile } from './pickImageFile';

const picker = () => document.querySelector<HTMLInputElement>('input[type="file"]')!;
const settle = async () => {
  for (let i = 0; i < 5; i += 1) await Promise.resolve();
};

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function choose(input: HTMLInputElement, files: File[]) {
  Object.defineProperty(input, 'files', { configurable: true, value: files });
  input.dispatchEvent(new Event('change'));
}

describe('pickImageFile', () => {
  it('opens a picker for images and completes with the first chosen file', async () => {
    const picked = pickImageFile();
    expect(picker().accept).toBe(IMAGE_ACCEPT);
    const photo = new File(['x'], 'cara.png', { type: 'image/png' });
    choose(picker(), [photo, new File(['y'], 'otra.png')]);
    expect(await picked).toBe(photo);
    expect(document.querySelector('input[type="file"]')).toBeNull();
  });

  it('completes with null when a change brings no file', async () => {
    const picked = pickImageFile();
    choose(picker(), []);
    expect(await picked).toBeNull();
  });

  it('completes with null when the picker reports its cancel', async () => {
    const picked = pickImageFile();
    picker().dispatchEvent(new Event('cancel'));
    expect(await picked).toBeNull();
    expect(document.querySelector('input[type="file"]')).toBeNull();
  });

  it('completes with null once the window has its focus back for a second with nothing chosen', async () => {
    let result: File | null | undefined;
    void pickImageFile().then((file) => (result = file));
    vi.advanceTimersByTime(0);
    window.dispatchEvent(new Event('focus'));
    vi.advanceTimersByTime(900);
    await settle();
    expect(result).toBeUndefined();
    vi.advanceTimersByTime(200);
    await settle();
    expect(result).toBeNull();
  });

  it('waits for a choice that arrives just after the focus comes back', async () => {
    const picked = pickImageFile();
    vi.advanceTimersByTime(0);
    window.dispatchEvent(new Event('focus'));
    vi.advanceTimersByTime(300);
    const photo = new File(['x'], 'cara.jpg', { type: 'image/jpeg' });
    choose(picker(), [photo]);
    vi.advanceTimersByTime(2000);
    expect(await picked).toBe(photo);
  });
});
