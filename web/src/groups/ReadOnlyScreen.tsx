import { getQueryParam } from '../frame/router';
import { conversationName } from '../frame/screens/names';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** A conversation shown without taking part in it; the page that opens it may name it with `n`. */
export function ReadOnlyScreen({ id }: { id: string }) {
  const data = useClientStore((s) => s.data);
  const conversation = data?.conversations.find((c) => c.id === id);
  const title = getQueryParam('n') || (conversation && data ? conversationName(conversation, data) : id);
  return <ScreenPage title={title} />;
}
