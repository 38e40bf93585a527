// Task cards on the harness page, as a chat's task messages show them.
import { TaskCard } from '../src/tasks/TaskCard';
import { mountWithHosts } from './mountWithHosts';

export interface MountedCard {
  issueId: string;
  creatorId?: string;
}

/** Mounts one card per entry, each opening its task by writing its id into the host's `data-opened`; answers the unmount. */
export function mountTaskCards(cards: MountedCard[], canPost = true): () => void {
  const opened = (id: string) => {
    const host = document.getElementById('task-cards');
    if (host) host.dataset.opened = id;
  };
  return mountWithHosts(
    'task-cards',
    cards.map((card, n) => <TaskCard key={n} issueId={card.issueId} creatorId={card.creatorId} canPost={canPost} onOpen={opened} />),
  );
}
