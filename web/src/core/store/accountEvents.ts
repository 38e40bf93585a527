// Events of the signed-in account from the socket channel: each is applied as it comes (they carry no
// number), through the same merges the feature operations use; some raise a notice for the frame.
import type { Availability, Reminder } from '../entities';
import type { AccountEvent } from '../events';
import { isQuietTime } from '../quietTime';
import { ConversationEventsLayer } from './conversationEvents';

const byRemindAt = (a: Reminder, b: Reminder) => (a.remindAt < b.remindAt ? -1 : a.remindAt > b.remindAt ? 1 : 0);

export abstract class AccountEventsLayer extends ConversationEventsLayer {
  override onAccountEvent(event: AccountEvent): void {
    const ignore = (work: Promise<unknown>) => void work.catch(() => {});
    switch (event.type) {
      case 'scope.changed':
        this.scheduleBootstrap();
        ignore(this.loadIssues({ open: true }));
        break;
      case 'prefs.updated':
        this.scheduleBootstrap();
        break;
      case 'me.dnd':
        this.patchMe({ dndUntil: event.dndUntil });
        break;
      case 'me.sleep':
        this.patchMe({ sleep: event.sleep });
        break;
      case 'person.availability':
        this.applyAvailability(event.userId, event.availability);
        break;
      case 'issue.updated':
        this.putIssues([event.issue]);
        this.recountIssues(event.issue.conversationId);
        break;
      case 'issue.personal':
        this.putIssues([event.issue]);
        break;
      case 'issue.inbox': {
        const { item, issue } = event;
        if (issue) this.putIssues([issue]);
        this.set({ taskInbox: [item, ...this.state.taskInbox.filter((e) => e.issueId !== item.issueId)] });
        if (!isQuietTime(this.state)) this.opts.onNotice({ kind: 'taskInbox', item, ...(issue ? { issue } : {}) });
        break;
      }
      case 'issue.inbox_seen': {
        const seen = event.issueIds ? new Set(event.issueIds) : null;
        this.set({ taskInbox: seen ? this.state.taskInbox.filter((e) => !seen.has(e.issueId)) : [] });
        break;
      }
      case 'issue.hidden':
        this.hideIssue(event.issueId, event.conversationId ?? null);
        break;
      case 'call.updated':
        this.putCall(event.call);
        break;
      case 'calls.missed': {
        const data = this.state.data;
        if (data) this.set({ data: { ...data, missedCalls: event.missedCalls } });
        break;
      }
      case 'call.processing':
      case 'call.transcript':
        this.opts.onNotice({ kind: 'callTranscript', event });
        break;
      case 'call.answered':
        // Answered here: this device already knows.
        if (event.deviceKey !== this.deviceKey) {
          this.opts.onNotice({ kind: 'callHandled', callId: event.callId, how: 'answered', label: event.label });
        }
        break;
      case 'call.declined':
        this.opts.onNotice({ kind: 'callHandled', callId: event.callId, how: 'declined' });
        break;
      case 'call.ringing': {
        const { call, callerName, conversationTitle } = event;
        this.putCall(call);
        if (!isQuietTime(this.state)) this.opts.onNotice({ kind: 'callRinging', call, callerName, conversationTitle });
        break;
      }
      case 'reminders.changed':
        ignore(this.loadReminders());
        break;
      case 'reminder.due': {
        const { reminder } = event;
        const reminders = [...this.state.reminders.filter((r) => r.id !== reminder.id), reminder].sort(byRemindAt);
        this.set({ reminders });
        this.opts.onNotice({ kind: 'reminder', reminder });
        break;
      }
      case 'scheduled.updated':
        this.putScheduled(event.scheduled);
        break;
      case 'event.soon':
        this.putEvents([event.event]);
        this.opts.onNotice({ kind: 'eventSoon', event: event.event, minutes: event.minutes });
        break;
      case 'whatsapp.updated':
      case 'wa.drafts':
        this.set({ waRevision: this.state.waRevision + 1 });
        break;
      case 'wa.privacy':
        this.invalidateWaPrivacy(event);
        break;
      case 'wa.inbox':
        this.putWaInbox(event.chat);
        break;
      case 'drive.updated':
        this.set({ driveRevision: this.state.driveRevision + 1 });
        break;
      case 'read.updated':
        if (event.readRevision === undefined) this.scheduleBootstrap();
        else this.applyConfirmedRead(event.conversationId, event.seq, event.readRevision, event.unreadMentions);
        break;
      default:
        // A type this client does not know changes nothing.
        break;
    }
  }

  /** A person's availability, unless the one held is of a later revision. */
  private applyAvailability(userId: string, availability: Availability): void {
    const data = this.state.data;
    if (!data) return;
    const isMe = userId === data.me.id;
    const held = isMe ? data.me.availability : data.people?.find((p) => p.id === userId)?.availability;
    if (held && (held.revision ?? 0) > (availability.revision ?? 0)) return;
    this.set({
      data: {
        ...data,
        me: isMe ? { ...data.me, availability } : data.me,
        people: data.people?.map((p) => (p.id === userId ? { ...p, availability } : p)),
      },
    });
  }

  /** The task leaves the store; the time of the hiding is recorded for a report that is on its way. */
  private hideIssue(issueId: string, conversationId: string | null): void {
    const { [issueId]: _hidden, ...issues } = this.state.issues;
    this.set({ issues, taskInbox: this.state.taskInbox.filter((e) => e.issueId !== issueId) });
    this.recountIssues(conversationId);
    this.issueHiddenRevision += 1;
    this.issueHiddenAt.set(issueId, this.issueHiddenRevision);
  }
}
