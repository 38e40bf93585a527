import { ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** One WhatsApp chat of a linked account. */
export function WaChatScreen({ accountId, jid }: { accountId: string; jid: string }) {
  const chat = useClientStore((s) => s.data?.waInbox.find((c) => c.accountId === accountId && c.jid === jid));
  return <ScreenPage title={chat?.name || jid.split('@')[0]} />;
}
