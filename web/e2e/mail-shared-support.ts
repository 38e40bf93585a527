// Shared steps of the shared-mail browser tests: cards put into a chat through the double, and the
// mail-card requests the page made.
import { control } from './frame-support';
import { ids, service } from './conversation-support';

export { ids };

export interface SharedFile {
  name: string;
  contentType: string;
  text?: string;
  base64?: string;
}

/** `count` cards of one new mail in a chat, shared by `sharedBy` (Ana unless named). */
export async function shareCards(conversationId: string, fields: Record<string, unknown> = {}, count = 1): Promise<{ id: string; attachments: { id: string; name: string }[] }[]> {
  const answer = (await control('/__test/mail/shared', { sharedBy: ids.ana, conversationId, count, subject: 'Cotización de transporte', snippet: 'Necesitamos cotización para 3 contenedores', ...fields })) as {
    emails: { id: string; attachments: { id: string; name: string }[] }[];
  };
  return answer.emails;
}

/** The id lists of the page's GET /mail/shared?ids= requests, in order. */
export async function batchRequests(): Promise<string[][]> {
  const requests = await service().requests('/api/v1/mail/shared?');
  return requests.filter((r) => r.method === 'GET').map((r) => (new URL(r.url, 'http://x').searchParams.get('ids') ?? '').split(','));
}
