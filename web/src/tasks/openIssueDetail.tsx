import { openOverlayFrom } from '../frame/overlays';

/**
 * Opens a task's detail over the current screen. The dialog is fetched when a task is first opened,
 * so the screens that only list tasks do not carry it.
 */
export function openIssueDetail(id: string, onClosed?: () => void): void {
  void openOverlayFrom(
    () => import('./IssueDetailDialog'),
    (dialogs, close) => (
      <dialogs.IssueDetailDialog
        id={id}
        onClose={() => {
          close();
          onClosed?.();
        }}
      />
    ),
  );
}
