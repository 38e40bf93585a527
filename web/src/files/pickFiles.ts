/** Opens the system picker for several files; the callback gets them when at least one was picked. */
export function pickFiles(kind: 'media' | 'any', callback: (files: File[]) => void): void {
  const input = document.createElement('input');
  input.type = 'file';
  input.multiple = true;
  if (kind === 'media') input.accept = 'image/*,video/*';
  input.addEventListener('change', () => {
    const files = Array.from(input.files ?? []);
    if (files.length > 0) callback(files);
  });
  input.click();
}
