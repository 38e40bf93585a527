// The bottom, right and corner grips of a cell, which the pane gestures turn into resizes.
import './gestures.css';

export function PaneGrips({ en }: { en: boolean }) {
  return (
    <>
      <span
        className="pane-resize-edge is-bottom"
        data-pane-resize="rows"
        aria-hidden="true"
        title={en ? 'Drag to change panel height' : 'Arrastra para cambiar el alto del panel'}
      />
      <span
        className="pane-resize-edge is-right"
        data-pane-resize="columns"
        aria-hidden="true"
        title={en ? 'Drag to change panel width' : 'Arrastra para cambiar el ancho del panel'}
      />
      <span className="pane-resize-corner" data-pane-resize="both" aria-hidden="true" title={en ? 'Drag to resize panel' : 'Arrastra para cambiar el tamaño del panel'}>
        ◢
      </span>
    </>
  );
}
