import type { Bootstrap, Message } from '../../core/entities';
import { personById } from '../../frame/kit';

/** The name a forward gives its source's author by; none for a former participant. */
export const authorOf = (data: Bootstrap, m: Message) => (m.authorId ? personById(data, m.authorId)?.name ?? null : null);
