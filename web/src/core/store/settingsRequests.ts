// The user's own settings, a conversation's personal preferences, and the requests that create, join,
// leave and administer conversations. Structural changes reload the bootstrap before they return.
import { ApiError } from '../apiError';
import type { Availability, Me, Message, SleepHours } from '../entities';
import { dndKey } from './session';
import { MailRequestsLayer } from './mailRequests';

export interface ConversationPrefs {
  pinned?: boolean;
  mutedUntil?: string | null;
  sound?: string | null;
}

export interface DndResult {
  dndUntil: string | null;
  local: boolean;
}

export abstract class SettingsRequestsLayer extends MailRequestsLayer {
  async setSleep(sleep: Partial<SleepHours>): Promise<SleepHours> {
    const answer = await this.ask<{ sleep: SleepHours }>('PUT', '/me/sleep', sleep);
    this.patchMe({ sleep: answer.sleep });
    return answer.sleep;
  }

  /** Quiet time follows the new value at once; an account without do-not-disturb keeps it on this device. */
  async setDnd(until: string | null): Promise<DndResult> {
    const previous = this.state.data?.me.dndUntil ?? null;
    const identity = this.getSessionIdentity();
    const userId = this.state.data?.me.id;
    this.patchMe({ dndUntil: until });
    try {
      const answer = await this.ask<{ dndUntil: string | null }>('PUT', '/me/dnd', { until });
      this.patchMe({ dndUntil: answer.dndUntil });
      this.set({ dndLocalOnly: false });
      return { dndUntil: answer.dndUntil, local: false };
    } catch (error) {
      // Another session's record is not this call's to write or to put back.
      if (this.getSessionIdentity() !== identity) throw error;
      if (error instanceof ApiError && error.status === 404 && userId) {
        await this.opts.storage.set(dndKey(userId), until);
        this.set({ dndLocalOnly: true });
        return { dndUntil: until, local: true };
      }
      this.patchMe({ dndUntil: previous });
      throw error;
    }
  }

  async setLinkDigest(on: boolean): Promise<Partial<Me>> {
    this.patchMe({ linkDigest: on });
    const answer = await this.ask<Partial<Me>>('PATCH', '/me', { linkDigest: on });
    this.patchMe(answer ?? {});
    return answer;
  }

  setSounds(sounds: { messageSound?: string; ringtone?: string }): Promise<unknown> {
    this.patchMe(sounds);
    return this.ask('PUT', '/me/sounds', sounds);
  }

  async setAvailability(availability: { mode: string; until?: string | null }): Promise<Availability> {
    const answer = await this.ask<{ availability: Availability }>('PUT', '/me/availability', availability);
    this.patchMe({ availability: answer.availability });
    return answer.availability;
  }

  patchPersonalPreferences(patch: Record<string, unknown>): Promise<unknown> {
    return this.ask('PATCH', '/me/personal-preferences', patch);
  }

  /** The conversation entry changes first, from the keys given; the body is the caller's object as it is. */
  setConversationPrefs(conversationId: string, prefs: ConversationPrefs): Promise<unknown> {
    const local: Record<string, unknown> = {};
    if ('pinned' in prefs) local.pinnedAt = prefs.pinned ? new Date().toISOString() : null;
    if ('mutedUntil' in prefs) local.mutedUntil = prefs.mutedUntil;
    if ('sound' in prefs) local.sound = prefs.sound;
    this.patchConversationMeta(conversationId, local);
    return this.ask('PUT', `/conversations/${conversationId}/prefs`, prefs);
  }

  setWorkspacePinned(workspaceId: string, pinned: boolean): Promise<unknown> {
    const data = this.state.data;
    if (data?.workspaces) {
      const pinnedAt = pinned ? new Date().toISOString() : null;
      const workspaces = data.workspaces.map((w) => (w.id === workspaceId ? { ...w, pinnedAt } : w));
      this.set({ data: { ...data, workspaces } });
    }
    return this.ask('PUT', `/workspaces/${workspaceId}/prefs`, { pinned });
  }

  openDirect(userId: string): Promise<{ id: string }> {
    return this.askAndReload('POST', '/directs', { userId });
  }

  createChat(userIds: string[], name?: string): Promise<{ id: string }> {
    return this.askAndReload('POST', '/chats', name ? { userIds, name } : { userIds });
  }

  createWorkspace(workspace: Record<string, unknown>): Promise<unknown> {
    return this.askAndReload('POST', '/workspaces', workspace);
  }

  createConversation(workspaceId: string, conversation: { name: string; kind: 'group' | 'internal'; level: string | null; memberIds: string[] }): Promise<{ id: string }> {
    return this.askAndReload('POST', `/workspaces/${workspaceId}/conversations`, conversation);
  }

  createGroup(group: Record<string, unknown>): Promise<{ conversationId: string; inviteUrl?: string; inviteCode?: string }> {
    return this.askAndReload('POST', '/groups', group);
  }

  archiveGroup(conversationId: string): Promise<unknown> {
    return this.askAndReload('POST', `/conversations/${conversationId}/archive`, {});
  }

  removeConversationAvatar(conversationId: string): Promise<unknown> {
    return this.askAndReload('DELETE', `/conversations/${conversationId}/avatar`);
  }

  addMembers(conversationId: string, userIds: string[], history: 'now' | 'all'): Promise<unknown> {
    return this.askAndReload('POST', `/conversations/${conversationId}/members`, { userIds, history });
  }

  removeMember(conversationId: string, userId: string): Promise<unknown> {
    return this.askAndReload('DELETE', `/conversations/${conversationId}/members/${userId}`);
  }

  async setMemberAdmin(conversationId: string, userId: string, admin: boolean): Promise<{ adminIds: string[] }> {
    const answer = await this.ask<{ adminIds: string[] }>('PUT', `/conversations/${conversationId}/members/${userId}/admin`, { admin });
    this.patchConversationMeta(conversationId, { adminIds: answer.adminIds });
    await this.reloadAfterChange();
    return answer;
  }

  derive(conversationId: string, thread: { messageId: string; kind: string; name: string; reason?: string }): Promise<{ id: string }> {
    return this.askAndReload('POST', `/conversations/${conversationId}/derive`, thread);
  }

  returnResult(conversationId: string, summary: string): Promise<{ parentId: string }> {
    return this.askAndReload('POST', `/conversations/${conversationId}/return`, { summary });
  }

  openSide(conversationId: string, side: { messageId?: string; issueId?: string; userIds: string[]; question?: string }): Promise<{ id: string }> {
    const { question, ...rest } = side;
    return this.askAndReload('POST', `/conversations/${conversationId}/side`, question ? { ...rest, question } : rest);
  }

  loadOversight(orgId: string): Promise<{ groups: unknown[] }> {
    return this.request(`/organizations/${orgId}/oversight`);
  }

  /** A page of a conversation the user only looks at; it never enters the loaded windows. */
  readOnlyMessages(conversationId: string, before?: number): Promise<{ messages: Message[]; hasMore: boolean }> {
    return this.request(`/conversations/${conversationId}/messages?limit=50${before !== undefined ? `&before=${before}` : ''}`);
  }
}
