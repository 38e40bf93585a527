// Requests of calls, rooms, booking pages and meeting providers. Only `calls` is kept in the state,
// through `putCall`; everything else goes back to the calling screen.
import type { Call } from '../entities';
import { FilesLayer } from './files';

export interface JoinAnswer {
  call: Call;
  meeting: unknown;
  attendee: unknown;
}

export interface TranscriptSegment {
  resultId: string;
  attendeeId: string | null;
  externalUserId: string | null;
  language: string | null;
  text: string;
  startMs: number;
  endMs: number;
}

export interface CallHistoryItem {
  call: Call;
  participantIds: string[];
  /** The call was missed by me. */
  missed: boolean;
  durationSec: number | null;
  hasSummary: boolean;
}

export interface CallTranscriptSegment {
  resultId: string;
  startMs: number;
  speakerUserId: string | null;
  speakerName: string | null;
  text: string;
}

export interface CallTranscriptAnswer {
  call: Call;
  summary: string | null;
  segments: CallTranscriptSegment[];
}

export interface Room {
  id: string;
  code: string;
  title: string;
  url: string;
  live: boolean;
  guests: number;
}

export interface BookingHostStatus {
  id: string;
  name: string;
  calendar: 'google' | 'microsoft' | 'none' | 'reconnect';
}

/** A page as the service lists it: what its editor sent, and what the service keeps of it. */
export interface BookingPage extends BookingPageBody {
  id: string;
  ownerId: string;
  url: string;
  upcoming: number;
  hostsStatus: BookingHostStatus[];
}

export interface BookingEntry {
  id: string;
  status: string;
  startsAt: string;
  endsAt: string;
  guestName: string;
  guestEmail: string;
  pageTitle: string;
  note: string | null;
  joinUrl: string | null;
}

export interface BookingPageBody {
  slug: string;
  title: string;
  description: string;
  mode: string;
  durationMin: number;
  timezone: string;
  hours: Record<string, [string, string][]>;
  hostIds: string[];
  minNoticeMin: number;
  horizonDays: number;
  active: boolean;
}

export interface MeetingRequest {
  provider: 'google' | 'microsoft' | 'zoom';
  conversationId: string;
  idempotencyKey: string;
  title: string;
  startsAt: string | null;
  durationMin: number;
  timezone: string;
  share: boolean;
}

const EMPTY = {};

export abstract class CallRequestsLayer extends FilesLayer {
  /** This device's key in calls; "web" when the device id leaves nothing usable. */
  async callDeviceKey(): Promise<string> {
    await this.device();
    return this.deviceKey || 'web';
  }

  private async joined(path: string): Promise<JoinAnswer> {
    const answer = await this.ask<JoinAnswer>('POST', path, { deviceKey: await this.callDeviceKey() });
    this.putCall(answer.call);
    return answer;
  }

  private async callOf(path: string, json: unknown): Promise<Call> {
    const answer = await this.ask<{ call: Call }>('POST', path, json);
    this.putCall(answer.call);
    return answer.call;
  }

  async loadCall(conversationId: string): Promise<Call | null> {
    const answer = await this.request<{ call: Call | null }>(`/conversations/${conversationId}/call`);
    this.set({ calls: { ...this.state.calls, [conversationId]: answer.call } });
    return answer.call;
  }

  async startCall(conversationId: string, kind: 'audio' | 'video'): Promise<JoinAnswer> {
    const answer = await this.ask<JoinAnswer>('POST', `/conversations/${conversationId}/call`, { kind, deviceKey: await this.callDeviceKey() });
    this.putCall(answer.call);
    return answer;
  }

  joinCall(callId: string): Promise<JoinAnswer> {
    return this.joined(`/calls/${callId}/join`);
  }

  enterRoom(roomId: string): Promise<JoinAnswer> {
    return this.joined(`/rooms/${roomId}/enter`);
  }

  inviteToCall(callId: string, userIds: string[]): Promise<Call> {
    return this.callOf(`/calls/${callId}/invite`, { userIds });
  }

  declineCall(callId: string): Promise<unknown> {
    return this.ask('POST', `/calls/${callId}/decline`, EMPTY);
  }

  ringingCall(callId: string): Promise<unknown> {
    return this.ask('POST', `/calls/${callId}/ringing`, EMPTY);
  }

  async callHeartbeat(callId: string): Promise<unknown> {
    return this.ask('POST', `/calls/${callId}/heartbeat`, { deviceKey: await this.callDeviceKey() });
  }

  /** With `keepalive` the leave still reaches the service when the page goes away meanwhile. */
  async leaveCall(callId: string, end = false, deviceKey?: string, keepalive = false): Promise<Call> {
    if (end) return this.callOf(`/calls/${callId}/end`, EMPTY);
    const json = { deviceKey: deviceKey ?? (await this.callDeviceKey()) };
    const answer = await this.request<{ call: Call }>(`/calls/${callId}/leave`, { method: 'POST', json, keepalive });
    this.putCall(answer.call);
    return answer.call;
  }

  setCallTranscription(callId: string, on: boolean, aiSummary = false): Promise<Call> {
    return this.callOf(`/calls/${callId}/transcription`, { on, aiSummary });
  }

  sendCallTranscript(callId: string, segments: TranscriptSegment[]): Promise<unknown> {
    return this.ask('POST', `/calls/${callId}/transcript`, { segments });
  }

  callTranscript(callId: string): Promise<CallTranscriptAnswer> {
    return this.request(`/calls/${callId}/transcript`);
  }

  createCallLink(callId: string): Promise<{ url: string }> {
    return this.ask('POST', `/calls/${callId}/link`, EMPTY);
  }

  revokeCallLinks(callId: string): Promise<unknown> {
    return this.request(`/calls/${callId}/link`, { method: 'DELETE' });
  }

  shareCall(callId: string, conversationId: string, what: 'summary' | 'transcript' | 'both'): Promise<unknown> {
    return this.ask('POST', `/calls/${callId}/share`, { conversationId, what });
  }

  callHistory(before?: string): Promise<{ calls: CallHistoryItem[]; hasMore: boolean }> {
    return this.request(`/calls?limit=30${before ? `&before=${encodeURIComponent(before)}` : ''}`);
  }

  /** The missed-call counter drops to 0 at once; a failed request leaves it there. */
  async markCallsSeen(): Promise<void> {
    const data = this.state.data;
    if (data) this.set({ data: { ...data, missedCalls: 0 } });
    try {
      await this.ask('POST', '/calls/seen', EMPTY);
    } catch {
      // The next bootstrap or missed-calls event tells the true count.
    }
  }

  async myRooms(): Promise<Room[]> {
    return (await this.request<{ rooms: Room[] }>('/rooms')).rooms;
  }

  createRoom(title = ''): Promise<Room> {
    return this.ask('POST', '/rooms', { title });
  }

  deleteRoom(roomId: string): Promise<unknown> {
    return this.request(`/rooms/${roomId}`, { method: 'DELETE' });
  }

  bookingPages(): Promise<{ pages: BookingPage[] }> {
    return this.request('/booking/pages');
  }

  createBookingPage(page: BookingPageBody): Promise<unknown> {
    return this.ask('POST', '/booking/pages', page);
  }

  updateBookingPage(pageId: string, page: BookingPageBody): Promise<unknown> {
    return this.request(`/booking/pages/${pageId}`, { method: 'PATCH', json: page });
  }

  bookings(): Promise<{ bookings: BookingEntry[] }> {
    return this.request('/booking/bookings');
  }

  cancelBooking(bookingId: string): Promise<unknown> {
    return this.ask('POST', `/booking/bookings/${bookingId}/cancel`, EMPTY);
  }

  meetingConnections(): Promise<{ connections: { provider: string; available: boolean; status: string }[] }> {
    return this.request('/meetings/connections');
  }

  connectMeetingProvider(provider: string, proofChallenge: string, platform = 'web'): Promise<{ url: string }> {
    return this.ask('POST', `/meetings/connect/${provider}`, { platform, proofChallenge });
  }

  confirmMeetingProvider(receipt: string, proofVerifier: string): Promise<{ provider: string }> {
    return this.ask('POST', '/meetings/connect/confirm', { receipt, proofVerifier });
  }

  disconnectMeetingProvider(provider: string): Promise<unknown> {
    return this.request(`/meetings/connections/${provider}`, { method: 'DELETE' });
  }

  createMeeting(meeting: MeetingRequest): Promise<{ status: string; joinUrl?: string }> {
    return this.ask('POST', '/meetings', meeting);
  }
}
