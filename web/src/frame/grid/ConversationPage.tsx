import { conversationName } from '../screens/names';
import { ScreenPage } from '../screens/ScreenPage';
import { useClientStore } from '../../core/store/client-store';

/** The page of one conversation; `search` is the page's query string (the message to show, a task to open). */
export function ConversationPage({ id }: { id: string; search: string }) {
  const data = useClientStore((s) => s.data);
  const conversation = data?.conversations.find((c) => c.id === id);
  return <ScreenPage title={conversation && data ? conversationName(conversation, data) : id} />;
}
