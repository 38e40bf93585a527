// The live mailbox's records as the service sends them.
import type { MailProvider } from '../frame/grid/paneKeys';
import type { MailAddress } from './mailFormat';

export type { MailProvider };

export interface MailboxMessage {
  provider: MailProvider;
  id: string;
  threadId?: string | null;
  from: MailAddress;
  to: MailAddress[];
  subject: string;
  snippet: string;
  date: string | null;
  unread: boolean;
  hasAttachments: boolean;
  box: 'inbox' | 'sent';
}

export interface MailDetail extends MailboxMessage {
  cc?: MailAddress[];
  body?: string | null;
  attachments?: { id: string; name: string; size: number }[];
}

export interface MailConnection {
  provider: MailProvider;
  label?: string;
  status: string;
  available: boolean;
  unavailableReason?: string | null;
  accountEmail?: string | null;
}

export interface MailPage {
  items: MailboxMessage[];
  nextPage: string | null;
}
