// The signed-in user's own record.
import type { Me } from '../entities';
import { MailLayer } from './mail';

export abstract class MeLayer extends MailLayer {
  /** Merges the fields into `data.me`; nothing happens while no data is loaded. */
  patchMe(fields: Partial<Me>): void {
    const data = this.state.data;
    if (!data) return;
    this.set({ data: { ...data, me: { ...data.me, ...fields } } });
  }
}
