import { lazy, Suspense } from 'react';
import { PaperPortal } from '../../frame/overlays';
import { useTinyStore } from '../../frame/overlays/tinyStore';
import { reactionPicker } from './reactionPicker';

const ReactionPicker = lazy(() => import('./ReactionPicker').then((module) => ({ default: module.ReactionPicker })));

/** Where the page's one emoji picker shows while one is open. */
export function ReactionPickerHost() {
  const request = useTinyStore(reactionPicker);
  if (!request) return null;
  return (
    <PaperPortal>
      <Suspense fallback={null}>
        <ReactionPicker request={request} />
      </Suspense>
    </PaperPortal>
  );
}
