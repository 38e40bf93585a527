// A message body as people read it: formatting first, then mentions, references, links and the
// assistant's marks in each plain stretch.
import { Fragment, memo, type MouseEvent, type ReactNode } from 'react';
import { FormattedText } from '../../assistant';
import type { Bootstrap, Mention, Message, MessageRef } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import { assistantUserId, personById, personColorVar } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { openPersonMenuBelow } from '../../frame/person/personMenu';
import { navigate } from '../../frame/router';
import { wholeTokenStarts } from '../composer/composerText';
import { assistantMentionRanges, linkified, segmentMentionsAndRefs, type SpanBudget } from '../../frame/text/messageText';

/** Someone else's message that names the user or everyone. */
export function mentionsMe(data: Pick<Bootstrap, 'me'>, message: Pick<Message, 'authorId' | 'mentions'>): boolean {
  const me = data.me.id;
  return message.authorId !== me && (message.mentions ?? []).some((m) => m.userId === me || m.userId === 'all');
}

export interface MentionToken {
  userId: string;
  label: string;
}

/** Where each token's "@label" first stands as a whole mention, one place per token, in text order. */
export function mentionRanges(text: string, tokens: readonly MentionToken[]): Mention[] {
  const starts = wholeTokenStarts(text, tokens.map((t) => t.label), '@');
  return tokens
    .map((token, i) => ({ userId: token.userId, start: starts[i], length: token.label.length + 1 }))
    .filter((r) => r.start >= 0)
    .sort((a, b) => a.start - b.start);
}

/** Opens a referenced conversation, or says the user cannot see it. */
export function openReference(data: Pick<Bootstrap, 'conversations'>, ref: { conversationId: string; name: string }): void {
  if (data.conversations.some((c) => c.id === ref.conversationId)) navigate(`/c/${ref.conversationId}`);
  else showToast(translate('ref.noAccess', { name: ref.name }));
}

function textWithAssistant(text: string, budget?: SpanBudget): ReactNode {
  if (!text.includes('@')) return linkified(text, budget);
  const marks = assistantMentionRanges(text);
  if (marks.length === 0) return linkified(text, budget);
  const out: ReactNode[] = [];
  let at = 0;
  for (const { start, length } of marks) {
    if (start > at) out.push(<Fragment key={`t${at}`}>{linkified(text.slice(at, start), budget)}</Fragment>);
    out.push(
      <mark key={`q${start}`} className="mention is-qx" title="qx">
        {text.slice(start, start + length)}
      </mark>,
    );
    at = start + length;
  }
  if (at < text.length) out.push(<Fragment key={`t${at}`}>{linkified(text.slice(at), budget)}</Fragment>);
  return out;
}

function openPersonMenu(event: MouseEvent<HTMLButtonElement>, data: Bootstrap, userId: string): void {
  event.stopPropagation();
  const person = personById(data, userId);
  if (!person) return;
  openPersonMenuBelow(event.currentTarget, person);
}

interface SegmentsProps {
  d: Bootstrap;
  text: string;
  mentions: readonly Mention[];
  refs: readonly MessageRef[];
  /** Given inside a formatted body: the second pass's share of its spans. */
  budget?: SpanBudget;
}

export function MentionSegments(props: SegmentsProps): ReactNode {
  return mentionSegments(props);
}

/** What `MentionSegments` draws, as nodes: a body's many stretches are drawn without a component each. */
function mentionSegments({ d, text, mentions, refs, budget }: SegmentsProps): ReactNode {
  if (mentions.length === 0 && refs.length === 0) return textWithAssistant(text, budget);
  return segmentMentionsAndRefs(text, mentions, refs).map((segment, index) => {
    if (segment.kind === 'text') return <Fragment key={index}>{textWithAssistant(segment.text, budget)}</Fragment>;
    if (segment.kind === 'ref') {
      const name = d.conversations.find((c) => c.id === segment.ref.conversationId)?.name ?? segment.text.replace(/^#/, '');
      return (
        <button key={index} type="button" className="ref-pill" title={name} onClick={(event) => {
          event.stopPropagation();
          // The rows' record may predate a chat joined since: access is decided on the store's own.
          openReference(clientStore.getState().data ?? d, { conversationId: segment.ref.conversationId, name });
        }}>
          {segment.text}
        </button>
      );
    }
    const userId = segment.mention.userId;
    if (userId === assistantUserId) {
      return (
        <mark key={index} className="mention is-qx" title="qx">
          {segment.text}
        </mark>
      );
    }
    const me = userId === d.me.id || userId === 'all';
    return (
      <button key={index} type="button" className={`mention${me ? ' is-me' : ''}`} style={{ color: userId === 'all' ? undefined : personColorVar(userId) }} onClick={(event) => openPersonMenu(event, d, userId)}>
        {segment.text}
      </button>
    );
  });
}

const within = <T extends { start: number; length: number }>(list: readonly T[], start: number, end: number): T[] =>
  list.filter((r) => r.start >= start && r.start + r.length <= end).map((r) => ({ ...r, start: r.start - start }));

/** The formatted body of a message with its mentions and references drawn where they stand. */
export const MessageBody = memo(function MessageBody({ d, body, mentions = [], refs = [] }: { d: Bootstrap; body: string; mentions?: readonly Mention[]; refs?: readonly MessageRef[] }) {
  return (
    <FormattedText
      text={body}
      plain={(start, end, budget) => mentionSegments({ d, text: body.slice(start, end), mentions: within(mentions, start, end), refs: within(refs, start, end), budget })}
    />
  );
});
