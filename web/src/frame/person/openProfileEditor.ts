// The profile dialog and its photo cropper make a chunk of their own, loaded when the dialog first opens.
import { errorText } from '../i18n';
import { showToast } from '../overlays';

export function openProfileEditor(): void {
  import('./ProfileEditor').then(
    (editor) => editor.showProfileEditor(),
    (err: unknown) => showToast(errorText(err)),
  );
}
