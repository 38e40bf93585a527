// Task cards on the harness page, as a chat's task messages show them, with the frame's dialog, menu
// and toast hosts.
import { createRoot } from 'react-dom/client';
import { ContextMenuHost, OverlayHost, ToastHost } from '../src/frame/overlays';
import { TaskCard } from '../src/tasks/TaskCard';
import '../src/frame/styles/tokens.css';
import '../src/frame/styles/base.css';

export interface CardSpec {
  issueId: string;
  creatorId?: string;
}

/** Mounts one card per spec, each opening its task by writing its id into the host's `data-opened`; answers the unmount. */
export function mountTaskCards(cards: CardSpec[], canPost = true): () => void {
  const host = document.createElement('div');
  host.id = 'task-cards';
  document.body.append(host);
  const root = createRoot(host);
  root.render(
    <>
      {cards.map((card, n) => (
        <TaskCard key={n} issueId={card.issueId} creatorId={card.creatorId} canPost={canPost} onOpen={(id) => (host.dataset.opened = id)} />
      ))}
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
