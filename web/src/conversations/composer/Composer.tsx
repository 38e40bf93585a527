import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ClipboardEvent, type KeyboardEvent, type MutableRefObject } from 'react';
import type { Attachment, Bootstrap, Conversation, Message, Person } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { personById } from '../../frame/kit';
import { contextMenuProps, openContextMenu, openOverlayFrom, showToast, type MenuItem } from '../../frame/overlays';
import { DraftTray, GifButton, gifCommand, openGifPicker, useDrafts, pickFiles, VoiceRecorder } from '../../files';
import { openIssueDetail, SideIssueStrip } from '../../tasks';
import { mentionRanges, type MentionToken } from '../messages/MessageBody';
import { ComposerHighlights } from './ComposerHighlights';
import { mentionAtCaret, useMentionPicker } from './mentionPicker';
import { takeSideSource } from '../threads/privateReply';
import { filesFromTransfer } from './composerFiles';
import { useEmojiSuggest, useRefPicker } from './composerSuggest';
import {
  bulletSelection, composerHeightLimit, fenceSelection, isMediaAttachment, longTextBlocked, maxTextChars, readDraft, refRanges,
  removeTokenBeforeCaret, textToFile, wrapSelection, writeDraft, type Edit, type RefToken,
} from './composerText';
import { useOfferedDrafts } from '../messages/offeredDrafts';
import { openReactionPicker } from '../messages/reactionPicker';
import { ScheduledStrip } from '../schedule/ScheduledStrip';
import { SleepNotice } from '../quiet/SleepNotice';
import { openScheduleMenu, scheduleMenuItems } from './scheduleMenu';
import { formatSendTime } from '../../frame/text/scheduleTimes';
import { composerPlusEntries } from '../../frame/extensions';
import { composerPlaceholder } from './composerPlaceholder';

const SAVE_MS = 400;
const EXCERPT = 100;
const UNDO_MS = 5000;
const MARKS: Record<string, string> = { b: '*', i: '_', x: '~' };

export interface ComposerProps {
  id: string;
  title: string;
  data: Bootstrap;
  conversation: Conversation;
  reply: Message | null;
  onReply: (m: Message | null) => void;
  topicId?: string;
  onSent: () => void;
  /** Filled with where files dropped on the conversation go. */
  dropTarget: MutableRefObject<((files: File[]) => void) | null>;
  /** ArrowUp in an empty composer: edits my last text message; false when there is none. */
  onEditLast?: () => boolean;
  /** Asks someone outside the chat privately about a message, in a side chat. */
  onAskSide?: (person: Person, about: Message) => void;
  /** Told whether the text is blank, whenever that changes. */
  onBlankChange?: (blank: boolean) => void;
}

const noMessages: readonly Message[] = [];

const finePointer = () => typeof matchMedia === 'function' && matchMedia('(pointer: fine)').matches;

/** The composer: the draft of one conversation, its pickers, files, long text and sending now or later. */
export function Composer({ id, title, data, conversation, reply, onReply, topicId, onSent, dropTarget, onEditLast, onBlankChange, onAskSide }: ComposerProps) {
  const [text, setText] = useState(() => readDraft(id));
  const blank = text.trim() === '';
  useEffect(() => onBlankChange?.(blank), [blank, onBlankChange]);
  const [caret, setCaret] = useState(0);
  const [refs, setRefs] = useState<RefToken[]>([]);
  const [mentions, setMentions] = useState<MentionToken[]>([]);
  const [privateSource, setPrivateSource] = useState<Message | null>(null);
  const loaded = useClientStore((s) => s.conversations[id]?.messages) ?? noMessages;
  const [viewOnce, setViewOnce] = useState(false);
  const [longUpload, setLongUpload] = useState(false);
  const drafts = useDrafts(id);
  const area = useRef<HTMLTextAreaElement>(null);
  const selectAfter = useRef<{ start: number; end: number } | null>(null);
  const pendingSave = useRef<{ text: string; identity: unknown } | null>(null);
  const saveTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const flush = useCallback(() => {
    clearTimeout(saveTimer.current);
    const pending = pendingSave.current;
    pendingSave.current = null;
    // A save of an earlier session is dropped: sign-out took the drafts away.
    if (pending && pending.identity === clientStore.getSessionIdentity()) writeDraft(id, pending.text);
  }, [id]);

  useEffect(() => {
    window.addEventListener('pagehide', flush);
    return () => {
      window.removeEventListener('pagehide', flush);
      flush();
    };
  }, [flush]);

  // An assistant's draft stays marked as such until the text is emptied.
  const [assistantDraft, setAssistantDraft] = useState(false);
  // A private reply's source is handed over once, to the direct chat opened for it.
  useEffect(() => {
    const source = takeSideSource(id);
    if (source) {
      setPrivateSource(source);
      area.current?.focus();
    }
  }, [id]);
  useOfferedDrafts(id, (offered) => {
    change(offered);
    setAssistantDraft(true);
    area.current?.focus();
  });

  const apply = (edit: Edit) => {
    change(edit.text);
    selectAfter.current = { start: edit.start, end: edit.end };
  };

  const change = (next: string) => {
    setText(next);
    pendingSave.current = { text: next, identity: clientStore.getSessionIdentity() };
    clearTimeout(saveTimer.current);
    saveTimer.current = setTimeout(flush, SAVE_MS);
  };

  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    const want = selectAfter.current;
    if (want) {
      selectAfter.current = null;
      el.setSelectionRange(want.start, want.end);
      setCaret(want.end);
    }
    el.style.height = '';
    if (text) el.style.height = `${Math.min(el.scrollHeight, composerHeightLimit(window.visualViewport?.height ?? window.innerHeight))}px`;
  }, [text]);

  useEffect(() => {
    dropTarget.current = (files) => {
      drafts.add(files);
      area.current?.focus();
    };
    return () => {
      dropTarget.current = null;
    };
  }, [dropTarget, drafts]);

  const replace = (range: { start: number; end: number }, inserted: string) =>
    apply({ text: text.slice(0, range.start) + inserted + text.slice(range.end), start: range.start + inserted.length, end: range.start + inserted.length });

  const emoji = useEmojiSuggest({ text, caret, onPick: (range, e) => replace(range, e) });
  const refPicker = useRefPicker({
    data,
    conversationId: id,
    text,
    caret,
    onPick: (range, c, label) => {
      replace(range, `#${label} `);
      setRefs((list) => [...list.filter((t) => t.conversationId !== c.id && t.label !== label), { conversationId: c.id, label }]);
    },
  });

  const mentionPicker = useMentionPicker({
    data,
    conv: conversation,
    text,
    caret,
    messages: loaded,
    onPick: (range, token) => {
      replace(range, `@${token.label} `);
      // One token per person: naming someone twice still makes one range.
      setMentions((list) => [...list.filter((t) => t.userId !== token.userId), token]);
    },
    onAddPerson: (person: Person) => {
      clientStore.addMembers(id, [person.id], 'now').then(() => showToast(translate('toast.sent')), (error: unknown) => showToast(errorText(error)));
    },
    onAskSide: reply && onAskSide ? (person: Person) => onAskSide(person, reply) : undefined,
  });

  const topicName = useClientStore((s) => (topicId ? s.topics[id]?.find((t) => t.id === topicId)?.name : undefined));
  const placeholder = composerPlaceholder(data, conversation, title, topicName);
  const liveRefs = refs.filter((t) => text.includes(`#${t.label}`));
  const liveMentions = mentions.filter((t) => text.includes(`@${t.label}`));
  const readyCount = drafts.ready.length;
  const longText = text.length > maxTextChars;
  const scheduleOffered = text.trim() !== '' && drafts.drafts.length === 0 && !viewOnce && !longText && !privateSource;
  const canSend = (text.trim() !== '' || readyCount > 0) && !drafts.busy && !longUpload;

  const clearAll = () => {
    drafts.clear();
    setRefs([]);
    setMentions([]);
    setPrivateSource(null);
    setViewOnce(false);
    change('');
    onReply(null);
    area.current?.focus();
  };

  const sendPicked = (picked: Attachment, caption: string) => {
    if (conversation.canPost === false || privateSource) return;
    if (viewOnce && !isMediaAttachment(picked)) {
      showToast(translate('once.onlyMedia'));
      return;
    }
    onSent();
    void clientStore.send(id, caption, reply?.id ?? null, null, { attachments: [picked], topicId, viewOnce });
    onReply(null);
    setViewOnce(false);
    area.current?.focus();
  };

  const send = async () => {
    if (longUpload) return;
    const gifQuery = drafts.drafts.length === 0 && conversation.canPost !== false && !privateSource ? gifCommand(text) : null;
    if (gifQuery !== null) {
      change('');
      void openGifPicker({ conversationId: id, query: gifQuery, onSend: sendPicked });
      return;
    }
    if (drafts.busy) {
      showToast(translate('att.uploading'));
      return;
    }
    let body = text;
    let attachments = drafts.ready;
    let plain = false;
    if (text.length > maxTextChars) {
      if (longTextBlocked(readyCount, viewOnce)) {
        showToast(translate('chat.removeAttachmentTurn'));
        return;
      }
      setLongUpload(true);
      try {
        const file = textToFile(text);
        const uploaded = await clientStore.uploadAttachment(id, file, file.name);
        attachments = [...attachments, uploaded];
        body = translate('chat.fullMessageAttached');
        plain = true;
      } catch (error) {
        showToast(errorText(error));
        return;
      } finally {
        setLongUpload(false);
      }
    }
    if ((!body.trim() && attachments.length === 0) || conversation.canPost === false) return;
    if (viewOnce && !attachments.every(isMediaAttachment)) {
      showToast(translate('once.onlyMedia'));
      return;
    }
    onSent();
    if (privateSource) {
      const author = personById(data, privateSource.authorId)?.name ?? null;
      const forwarded = { source: 'brondix' as const, author, sentAt: privateSource.createdAt, fromConversationId: privateSource.conversationId, messageId: privateSource.id };
      void clientStore.send(id, body, null, forwarded, { attachments });
      clearAll();
      return;
    }
    const tokens = viewOnce || plain ? [] : refRanges(body, liveRefs);
    const named = viewOnce || plain ? [] : mentionRanges(body, liveMentions);
    void clientStore.send(id, body, reply?.id ?? null, null, { attachments, topicId, refs: tokens, mentions: named, viewOnce });
    clearAll();
  };

  const schedule = (at: Date) => {
    const saved = { text, refs, mentions, reply };
    // Undo and a failure give back the whole message: without its tokens it would go out naming nobody.
    const giveBack = () => {
      change(saved.text);
      setRefs(saved.refs);
      setMentions(saved.mentions);
      onReply(saved.reply);
    };
    const sendAt = at.toISOString();
    const cut = text.length - text.trimStart().length;
    const named = mentionRanges(text, liveMentions).map((m) => ({ ...m, start: m.start - cut }));
    clientStore
      .scheduleMessage(id, { body: text.trim(), sendAt, mentions: named, replyTo: reply?.id ?? null })
      .then(
        (entry) => {
          showToast(`🕒 ${translate('sched.done', { when: formatSendTime(sendAt) })}`, {
            label: translate('issue.undo'),
            run: () => {
              clientStore.cancelScheduled(entry.id).catch(() => undefined);
              giveBack();
            },
          }, UNDO_MS);
        },
        (error: unknown) => {
          showToast(errorText(error));
          giveBack();
        },
      );
    setRefs([]);
    setMentions([]);
    change('');
    onReply(null);
    area.current?.focus();
  };

  const selection = () => ({ start: area.current?.selectionStart ?? caret, end: area.current?.selectionEnd ?? caret });

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (emoji.onKeyDown(event) || mentionPicker.onKeyDown(event) || refPicker.onKeyDown(event)) return;
    const { start, end } = selection();
    if (event.key === 'Backspace' && start === end) {
      const whole = mentionAtCaret(text, start, liveMentions);
      if (whole) {
        event.preventDefault();
        apply({ text: whole.text, start: whole.caret, end: whole.caret });
        return;
      }
      const edit = removeTokenBeforeCaret(text, start, liveRefs);
      if (edit) {
        event.preventDefault();
        apply(edit);
      }
      return;
    }
    const mark = MARKS[event.key.toLowerCase()];
    const markKey = mark && (event.ctrlKey || event.metaKey) && !event.altKey && (event.key.toLowerCase() === 'x' ? event.shiftKey : !event.shiftKey);
    if (markKey) {
      event.preventDefault();
      if (liveRefs.length === 0 && liveMentions.length === 0) apply(wrapSelection(text, start, end, mark));
      return;
    }
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing && finePointer()) {
      event.preventDefault();
      void send();
      return;
    }
    if (event.key === 'Escape' && (reply || privateSource)) {
      event.preventDefault();
      onReply(null);
      setPrivateSource(null);
      return;
    }
    if (event.key === 'ArrowUp' && text === '' && !event.shiftKey && !event.altKey && !event.ctrlKey && !event.metaKey && onEditLast?.()) event.preventDefault();
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const files = filesFromTransfer(event.clipboardData);
    if (files.length === 0) return;
    event.preventDefault();
    drafts.add(files);
  };

  const formatMenu = (button: HTMLElement) => {
    const { start, end } = selection();
    const box = button.getBoundingClientRect();
    openContextMenu(box.left, box.top - 8, [
      { label: translate('chat.textFormat'), disabled: true },
      { label: translate('chat.bold'), onSelect: () => apply(wrapSelection(text, start, end, '**')) },
      { label: translate('chat.bulletedList'), onSelect: () => apply(bulletSelection(text, start, end)) },
      { label: translate('chat.codeBlock'), onSelect: () => apply(fenceSelection(text, start, end)) },
    ]);
  };

  const openImport = () => void openOverlayFrom(() => import('../importing/ImportDialog'), (dialog, close) => <dialog.ImportDialog conversationId={id} onClose={close} />);

  const plusMenu = (button: HTMLElement) => {
    const box = button.getBoundingClientRect();
    const here = { conversation, data };
    const items: MenuItem[] = [
      { label: translate('bar.plus'), disabled: true },
      { label: translate('att.fromPhotos'), icon: '🖼', onSelect: () => pickFiles('media', drafts.add) },
      { label: translate('att.fromFiles'), icon: '📎', onSelect: () => pickFiles('any', drafts.add) },
      { label: translate('imp.action'), icon: '⤓', onSelect: openImport },
      ...composerPlusEntries.entries(here).map((entry) => entry.item(here)),
    ];
    openContextMenu(box.left, box.top - 8, items);
  };

  const insertEmoji = (button: HTMLElement) => {
    const range = selection();
    const box = button.getBoundingClientRect();
    openReactionPicker(box.left, box.top - 8, (e) => {
      replace(range, e);
      area.current?.focus();
    });
  };

  const replyAuthor = reply ? (personById(data, reply.authorId)?.name ?? translate('chat.formerParticipant')) : '';
  const sendMenu = scheduleOffered ? contextMenuProps(() => scheduleMenuItems(schedule, translate("sched.menuTitle"))) : {};

  return (
    <form
      className="composer"
      onSubmit={(event) => {
        event.preventDefault();
        void send();
      }}
    >
      {privateSource ? (
        <div className="composer-reply composer-private small row">
          <span className="grow">
            {'✉ '}
            {translate('preply.bar', { name: personById(data, privateSource.authorId)?.name ?? translate('chat.formerParticipant') })}
            {' · '}
            {cutCodeUnits(privateSource.displayBody ?? privateSource.body ?? '', EXCERPT)}
          </span>
          <button type="button" className="icon-btn" aria-label={translate('preply.cancel')} title={translate('preply.cancel')} onClick={() => setPrivateSource(null)}>
            ×
          </button>
        </div>
      ) : null}
      {reply ? (
        <div className="composer-reply small row">
          <span className="grow">
            {translate('reply.to', { name: replyAuthor })}
            {' · '}
            {cutCodeUnits(reply.body ?? '', EXCERPT)}
          </span>
          <button type="button" className="icon-btn" aria-label={translate('reply.cancel')} title={translate('reply.cancel')} onClick={() => onReply(null)}>
            ×
          </button>
        </div>
      ) : null}
      <ScheduledStrip conversationId={id} />
      <SleepNotice conv={conversation} typing={text.trim() !== ''} onSchedule={scheduleOffered ? schedule : undefined} />
      {conversation.deriveKind === 'side' && conversation.sideIssueId ? (
        <SideIssueStrip sideId={id} issueId={conversation.sideIssueId} onOpen={(issueId) => openIssueDetail(issueId)} />
      ) : null}
      {longText ? (
        <p className="composer-note small muted">
          {translate('chat.longTextWill')}
        </p>
      ) : null}
      {assistantDraft && text ? <span className="tag composer-ai-draft">{`✨ ${translate('qxs.draftLabel')}`}</span> : null}
      <DraftTray drafts={drafts.drafts} onRemove={drafts.remove} onRetry={drafts.retry} />
      {emoji.view ?? mentionPicker.view ?? refPicker.view}
      <div className="composer-row">
        <button type="button" className="icon-btn" disabled={longUpload} title={translate('bar.plus')} aria-label={translate('bar.plus')} onClick={(event) => plusMenu(event.currentTarget)}>
          +
        </button>
        <button type="button" className="icon-btn" disabled={longUpload} title={translate('imp.action')} aria-label={translate('imp.action')} onClick={openImport}>
          ⤓
        </button>
        <button type="button" className="icon-btn" disabled={longUpload} title={translate('react.insert')} aria-label={translate('react.insert')} onClick={(event) => insertEmoji(event.currentTarget)}>
          ☺
        </button>
        <button type="button" className="icon-btn" disabled={longUpload} title={translate('chat.textFormat')} aria-label={translate('chat.textFormat')} onClick={(event) => formatMenu(event.currentTarget)}>
          Aa
        </button>
        <GifButton conversationId={id} onSend={sendPicked} disabled={longUpload || conversation.canPost === false || privateSource !== null} />
        <ComposerHighlights text={text} tokens={liveMentions} taRef={area} refRanges={refRanges(text, liveRefs)} />
        <textarea
          ref={area}
          rows={1}
          value={text}
          disabled={longUpload}
          enterKeyHint="send"
          placeholder={placeholder}
          aria-label={placeholder}
          onChange={(event) => {
            change(event.target.value);
            setCaret(event.target.selectionStart);
            clientStore.typing(id);
          }}
          onSelect={(event) => setCaret(event.currentTarget.selectionStart)}
          onPaste={onPaste}
          onKeyDown={onKeyDown}
        />
        {privateSource ? null : <button
          type="button"
          className={`icon-btn composer-once${viewOnce ? ' is-on' : ''}`}
          aria-pressed={viewOnce}
          title={translate('once.switch')}
          aria-label={translate('once.switch')}
          onClick={() => {
            showToast(translate(viewOnce ? 'once.off' : 'once.on'));
            setViewOnce(!viewOnce);
            area.current?.focus();
          }}
        >
          1
        </button>}
        {scheduleOffered ? (
          <button type="button" className="icon-btn" title={translate('sched.menuTitle')} aria-label={translate('sched.menuTitle')} onClick={(event) => openScheduleMenu(event.currentTarget, schedule)}>
            🕒
          </button>
        ) : null}
        {text.trim() === '' && drafts.drafts.length === 0 && !privateSource ? (
          <VoiceRecorder conversationId={id} viewOnce={viewOnce} onSent={onSent} />
        ) : (
          <button type="submit" className="btn primary composer-send" disabled={!canSend} title={translate('chat.send')} aria-label={translate('chat.send')} {...sendMenu}>
            ➤
          </button>
        )}
      </div>
    </form>
  );
}
