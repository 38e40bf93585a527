/** What the grid hands every pane component: its place, its state and the controls of its head. */
export interface PaneFrame {
  size?: {
    rows: 1 | 2;
    columns: 1 | 2;
    set: (rows: 1 | 2, columns: 1 | 2) => void;
    /** Full height at one side of the grid; present only while more than one pane is shown. */
    place?: (where: 'left' | 'center' | 'right') => void;
  };
  onCollapse?: () => void;
  visible: boolean;
  active: boolean;
  count: number;
  pinned: boolean;
  onClose: () => void;
  onOnly: () => void;
  onPin: () => void;
  onTint?: (element: HTMLElement) => void;
  presentation?: 'sidebar';
  expanded?: boolean;
}
