import { GridWorkspace } from './GridWorkspace';

/** The page of one conversation: the conversation alone, or inside the grid while other panes are open. */
export function ConversationPage({ id, search }: { id: string; search: string }) {
  return <GridWorkspace id={id} search={search} />;
}
