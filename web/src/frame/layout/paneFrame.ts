/** What the layout hands the provider panes shown as its sidebar. */
export interface SidebarPaneFrame {
  active: boolean;
  count: 1;
  pinned: false;
  presentation: 'sidebar';
  expanded: boolean;
  onClose: () => void;
  onOnly: () => void;
  onPin: () => void;
  onTint: () => void;
}
