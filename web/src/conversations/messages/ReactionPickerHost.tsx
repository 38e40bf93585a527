import { Suspense } from 'react';
import { PaperPortal } from '../../frame/overlays';
import { useTinyStore } from '../../frame/overlays/tinyStore';
import { lazyScreen } from '../../frame/screens/lazyScreen';
import { reactionPicker } from './reactionPicker';

const ReactionPicker = lazyScreen(() => import('./ReactionPicker'), 'ReactionPicker');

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
