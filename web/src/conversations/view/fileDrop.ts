// Files dropped on the conversation go to its composer; a hint shows while they are dragged over it.
import { useEffect, useRef, useState, type DragEvent as ReactDragEvent } from 'react';
import { filesFromTransfer, installDragTracking, isFileDrag, onFileDragOver } from '../composer/composerFiles';

const DROP_HINT_MS = 700;

export function useFileDrop(canPost: boolean) {
  const [dropHint, setDropHint] = useState(false);
  const dropTarget = useRef<((files: File[]) => void) | null>(null);
  const dropTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => installDragTracking(document), []);
  useEffect(() => () => clearTimeout(dropTimer.current), []);
  const dropProps = canPost
    ? {
        onDragOver: (event: ReactDragEvent) => {
          if (!dropTarget.current || !onFileDragOver(event)) return;
          setDropHint(true);
          clearTimeout(dropTimer.current);
          dropTimer.current = setTimeout(() => setDropHint(false), DROP_HINT_MS);
        },
        onDragLeave: (event: ReactDragEvent) => {
          if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDropHint(false);
        },
        onDrop: (event: ReactDragEvent) => {
          setDropHint(false);
          if (!dropTarget.current || !isFileDrag(event.dataTransfer)) return;
          event.preventDefault();
          const files = filesFromTransfer(event.dataTransfer);
          if (files.length > 0) dropTarget.current(files);
        },
      }
    : {};
  return { dropHint, dropTarget, dropProps };
}
