// The live call of each conversation, kept consistent whatever order answers and events arrive in.
import type { Bootstrap, Call } from '../entities';
import { SessionLayer } from './session';

const ACTIVE_CALLS_TTL_MS = 3000;

export abstract class CallsLayer extends SessionLayer {
  /** Calls seen ended: an end is final, so a late answer that still says live never revives one. */
  private readonly endedCallIds = new Set<string>();

  /** This device's short name in calls: the loaded device id reduced to safe characters, at most 8; empty before it is loaded. */
  get deviceKey(): string {
    return this.deviceId.replace(/[^A-Za-z0-9_-]/g, '').slice(0, 8);
  }

  /** The bootstrap names the user's own live call. */
  override async loadBootstrap(): Promise<Bootstrap> {
    const data = await super.loadBootstrap();
    if (data.myActiveCall) this.putCall(data.myActiveCall);
    return data;
  }

  protected override afterSignIn(generation: number): void {
    super.afterSignIn(generation);
    if (this.state.data?.features?.calls) this.whenIdleInSession(generation, () => this.loadActiveCalls());
  }

  /** Merges one call into `calls`: an older call's end never clears a newer live one, nor does a stale live record undo an end. */
  putCall(call: Call): void {
    if (call.endedAt) this.endedCallIds.add(call.id);
    else if (this.endedCallIds.has(call.id)) return;
    const calls = this.state.calls;
    const hadEntry = call.conversationId in calls;
    const old = calls[call.conversationId] ?? null;
    if (call.endedAt && old && old.id !== call.id) return;
    const incoming = !call.myDevices && old?.id === call.id && old.myDevices ? { ...call, myDevices: old.myDevices } : call;
    const next = incoming.endedAt ? null : incoming;
    if (hadEntry && JSON.stringify(next) === JSON.stringify(old)) return;
    this.set({ calls: { ...calls, [call.conversationId]: next } });
  }

  async loadActiveCalls(): Promise<{ call: Call }[]> {
    const answer = await this.sharedGet<{ calls: { call: Call }[] }>('/calls/active', ACTIVE_CALLS_TTL_MS);
    for (const entry of answer.calls) this.putCall(entry.call);
    return answer.calls;
  }
}
