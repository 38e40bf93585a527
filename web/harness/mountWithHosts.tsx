// Puts pieces of the client on the harness page in a host of their own, with the frame's dialog, menu
// and toast hosts beside them, as the page has them.
import type { ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { installContributions } from '../src/app/contributions';
import { ContextMenuHost, OverlayHost, ToastHost } from '../src/frame/overlays';
import '../src/frame/styles/tokens.css';
import '../src/frame/styles/base.css';

// The pieces show the entries the features put on each other's screens, as on the page.
installContributions();

/** Mounts `pieces` in a new element with that id; answers the unmount. */
export function mountWithHosts(id: string, pieces: ReactNode): () => void {
  const host = document.createElement('div');
  host.id = id;
  document.body.append(host);
  const root = createRoot(host);
  root.render(
    <>
      {pieces}
      <ContextMenuHost />
      <OverlayHost />
      <ToastHost />
    </>,
  );
  return () => {
    root.unmount();
    host.remove();
  };
}
