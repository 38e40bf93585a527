import { beforeEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { barLabelsHidden } from './ConversationHeaderBar';
import { repliesText } from './BarDialogs';
import { popoverPosition } from './OverflowPopover';
import { noticeFields } from '../messages/IssueNoticeCard';

beforeEach(() => setLanguage('en'));

describe('barLabelsHidden', () => {
  const alone = { sharesRow: false, manyPanes: false };
  const beside = { sharesRow: true, manyPanes: false };
  it.each([
    [520, alone, true],
    [521, alone, false],
    [1100, beside, true],
    [1101, beside, false],
    [1600, { sharesRow: false, manyPanes: true }, true],
  ])('at %i px %o: %s', (width, place, hidden) => {
    expect(barLabelsHidden(width, place)).toBe(hidden);
  });
});

describe('repliesText', () => {
  it.each([
    [undefined, ''],
    [1, ''],
    [2, '1 reply'],
    [5, '4 replies'],
  ])('after message %s: "%s"', (seq, text) => {
    expect(repliesText(seq)).toBe(text);
  });
});

describe('popoverPosition', () => {
  it.each([
    ['under the button, right edges aligned', { right: 900, bottom: 40 }, { left: 510, top: 46 }],
    ['kept 8 px from the left edge', { right: 100, bottom: 40 }, { left: 8, top: 46 }],
    ['kept 8 px from the right edge', { right: 1000, bottom: 40 }, { left: 602, top: 46 }],
    ['lifted to stay 8 px above the bottom', { right: 900, bottom: 700 }, { left: 510, top: 292 }],
  ])('%s', (_name, button, expected) => {
    expect(popoverPosition(button, 390, 500, 1000, 800)).toEqual(expected);
  });
});

describe('noticeFields', () => {
  it.each([
    ['a done task', { k: 'issue.done', issueId: 'i', byName: 'Bruno' }, { k: 'issue.done', issueId: 'i', byName: 'Bruno' }],
    ['comments with a count given as text', { k: 'event.comments', eventId: 'e', count: '3', title: 'Demo' }, { k: 'event.comments', eventId: 'e', count: 3, title: 'Demo', lastByName: '', lastExcerpt: '' }],
    ['a task notice without its task', { k: 'issue.overdue', title: 'Pago' }, null],
    ['another kind', { k: 'issue.created', issueId: 'i' }, null],
  ])('%s', (_name, fields, expected) => {
    expect(noticeFields(fields)).toEqual(expected);
  });
});
