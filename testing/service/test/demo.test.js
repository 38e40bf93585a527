// The demo of `--demo`: every feature's records in the shapes the client's request contract gives
// them, something for each screen to show, and nothing of it in the plain test fixture.
import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';
import '../src/demo/index.js';
import { ids } from '../src/directory.js';
import { configureState, state } from '../src/state.js';
import { demoClock, who } from '../src/demo/base.js';
import { loadContractSchemas } from '../test-support/contract.js';

let schemas;
before(async () => {
  schemas = await loadContractSchemas();
});

/** Each record, as the body that would have made it, passes its schema; the failures name the record. */
function holds(schema, records, bodyOf) {
  const failures = records
    .map((record) => [record, schema.safeParse(bodyOf(record))])
    .filter(([, parsed]) => !parsed.success)
    .map(([record, parsed]) => `${record.id ?? record.name ?? record.title}: ${parsed.error.message}`);
  assert.deepEqual(failures, []);
  assert.ok(records.length > 0, 'nothing of this kind in the demo');
}

const values = (map) => [...map.values()];
const today = () => new Date().toLocaleDateString('sv');

describe('the demo', () => {
  before(() => configureState({ demo: true }));

  it('keeps its tasks, sub-tasks, comments, columns and intake in the contract', () => {
    const issues = values(state.tasks.issues);
    const fields = ({ title, ownerId, assigneeIds, dueDate, visibility, viewerIds, topicId, fields, attachments }) => ({
      title, ownerId, assigneeIds, dueDate, visibility, viewerIds, topicId, fields, attachmentIds: attachments.map((a) => a.id),
    });
    holds(schemas.conversationIssueBody, issues.filter((i) => !i.parentIssueId), fields);
    holds(schemas.subTaskBody, issues.filter((i) => i.parentIssueId), (i) => ({ ...fields(i), fields: undefined, topicId: undefined, conversationId: i.conversationId }));
    const comments = values(state.tasks.events).flat().filter((e) => e.kind === 'comment');
    holds(schemas.issueCommentBody, comments, (e) => e.payload);
    holds(schemas.taskColumnsBody, [...state.tasks.columns].map(([id, columns]) => ({ id, columns })), ({ columns }) => ({ columns }));
    holds(schemas.ticketIntakeBody, [...state.tasks.intake].map(([id, intake]) => ({ id, intake })), ({ intake }) => ({ intake }));
  });

  it('has tasks in every stage, late ones, ones due today, Ana’s own and a reviewed and a ticket', () => {
    const issues = values(state.tasks.issues);
    assert.deepEqual(new Set(issues.map((i) => i.status)), new Set(['open', 'in_progress', 'waiting', 'done', 'cancelled']));
    const open = issues.filter((i) => !['done', 'cancelled'].includes(i.status));
    assert.ok(open.some((i) => i.dueDate && i.dueDate < today()), 'an overdue task');
    assert.ok(open.some((i) => i.dueDate === today() && i.assigneeIds.includes(who.ana)), 'a task of Ana due today');
    assert.ok(issues.some((i) => i.review === 'pending') && issues.some((i) => i.review === 'approved'));
    assert.ok(issues.some((i) => i.integrationId && i.externalId));
    assert.ok(issues.some((i) => i.attachments.length > 0));
    for (const userId of [who.ana, who.bruno, who.carla]) assert.ok(state.taskInbox.items.get(userId)?.length > 0, `${userId}'s task inbox`);
  });

  it('keeps its calendar, booking page, reminders, scheduled messages and topics in the contract', () => {
    const events = values(state.timed.events);
    holds(schemas.calendarEventBody, events, (e) => ({
      title: e.title, description: e.description, location: e.location, startsAt: e.startsAt, endsAt: e.endsAt, timezone: e.timezone,
      inviteeIds: e.invitees.map((i) => i.userId),
    }));
    const soon = events.filter((e) => Date.parse(e.startsAt) > Date.now() && Date.parse(e.startsAt) - Date.now() <= 15 * 60_000);
    assert.ok(soon.length > 0, 'a meeting starts within a quarter of an hour');
    assert.ok(events.some((e) => /^https:\/\/meet\.google\.com\//.test(e.location ?? '')), 'a meeting on a join link');
    assert.ok(events.some((e) => new Date(e.startsAt).getHours() === 0 && Date.parse(e.endsAt) - Date.parse(e.startsAt) === 86_400_000), 'an all-day event');
    holds(schemas.bookingPageBody, state.callExtras.pages, ({ slug, title, description, mode, durationMin, minNoticeMin, horizonDays, timezone, hours, active }) => ({
      slug, title, description, mode, durationMin, minNoticeMin, horizonDays, timezone, hours, active,
    }));
    const reminders = values(state.timed.reminders);
    holds(schemas.reminderBody, reminders, ({ conversationId, messageId, note, remindAt }) => ({ conversationId, messageId, note, remindAt }));
    assert.ok(reminders.some((r) => r.firedAt) && reminders.some((r) => !r.firedAt), 'reminders due and to come');
    holds(schemas.scheduleMessageBody, values(state.timed.scheduled), ({ body, mentions, replyTo, sendAt }) => ({ body, mentions, replyTo, sendAt }));
    holds(schemas.topicBody, Object.values(state.messageExtras.topics).flat(), ({ name, color, icon }) => ({ name, color, icon }));
  });

  it('keeps its messages, notes, drive folders, mail pins and agents in the contract', () => {
    const messages = Object.values(state.directory.messages).flat().filter((m) => m.kind === 'text');
    holds(schemas.sendMessageBody, messages, (m) => ({ clientMessageId: `demo-${m.seq}-0000`, body: m.body, mentions: m.mentions, topicId: m.topicId, replyTo: m.replyTo }));
    const notes = [...state.drive.notes.values()].flat();
    holds(schemas.noteBody, notes, ({ title, body, tags, files, links }) => ({ title, body, tags, fileIds: files.map((f) => f.id), links }));
    holds(schemas.driveFolderBody, values(state.drive.folders), ({ parentId, name, scopeKey }) => ({
      parentId, name, ...(scopeKey.startsWith('ws:') ? { workspaceId: scopeKey.slice(3) } : {}),
    }));
    holds(schemas.mailPinBody, state.mail.pins[who.ana] ?? [], (p) => ({ ...p, main: Boolean(p.mainPinnedAt), mail: Boolean(p.mailPinnedAt), mainPinnedAt: undefined, mailPinnedAt: undefined }));
    holds(schemas.agentBody, state.org.agents, ({ name, title, groups }) => ({ name, title, conversationIds: groups.map((g) => g.id) }));
  });

  it('gives Ana a missed call, a summary with its transcript, saved links, a reading list, signatures and a signed document', () => {
    const extras = values(state.callHistory.extras);
    assert.ok(extras.some((e) => e.missedBy.includes(who.ana)));
    assert.ok(extras.some((e) => e.summary && e.segments.length > 0));
    assert.equal(state.callHistory.missed[who.ana], 1);
    assert.ok([...state.linkRecords.states.keys()].some((key) => key.startsWith(`${who.ana}:`)));
    assert.ok(state.reading.items.get(who.ana).length > 0);
    for (const userId of [who.ana, who.bruno, who.carla]) assert.ok(state.signing.signatures.some((s) => s.ownerId === userId));
    assert.ok(state.signing.records.some((r) => r.userId === who.ana));
    assert.ok(values(state.mail.shared).length > 0 && state.mail.drafts.length > 0);
    assert.ok(values(state.drive.files).some((f) => f.scopeKey === `ws:${ids.wsAndes}`));
  });
});

describe("the demo's clock", () => {
  // The meetings about to start fill today's list on the home screen, whenever the demo is seeded.
  for (const [seeded, startsIn] of [['10:00', 12], ['23:40', 12], ['23:50', -12], ['23:59', -12]]) {
    it(`seeded at ${seeded}, a meeting due in 12 minutes starts ${startsIn} minutes from then, on the same day`, () => {
      const now = new Date(2026, 11, 17, ...seeded.split(':').map(Number)).getTime();
      const [startsAt, endsAt] = demoClock(now).soon(12, 30);
      assert.equal((Date.parse(startsAt) - now) / 60_000, startsIn);
      assert.equal((Date.parse(endsAt) - Date.parse(startsAt)) / 60_000, 30);
      assert.equal(new Date(startsAt).getDate(), 17);
    });
  }
});

describe('the test fixture without the demo', () => {
  before(() => configureState({ demo: false }));

  it('carries none of it', () => {
    assert.deepEqual(
      [state.tasks.issues.size, state.timed.events.size, state.timed.reminders.size, state.drive.notes.size, state.org.agents.length, state.callExtras.pages.length, state.mail.drafts.length],
      [0, 0, 0, 0, 0, 0, 0],
    );
  });
});
