// The one place where a task is read and changed in full. The task itself always comes from the store;
// the dialog holds only its comments and history, the drafts of its inputs and one change at a time.
import { useEffect, useRef, useState } from 'react';
import type { Attachment, Bootstrap, Issue, IssueEvent, Person } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import type { IssueFields } from '../core/store/issueRequests';
import { currentLocale, errorText, translate, useLanguage } from '../frame/i18n';
import { firstName, conversationTitle, isSubmitEnter, PersonAvatar, personById, postableConversations, titleWithPlace, sessionGuard } from '../frame/kit';
import { Modal, showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { canDeleteIssue, copyIssueLink, deleteIssueWithConfirm, duePresets, undoStatus } from './issueActions';
import { issueEventText } from './issueEventText';
import {
  dueDateAtNoon, hasRestrictedVisibility, isIssueClosed, isPersonalIssue, issueAssigneeIds, issueCandidates, issueTimeState, visibilityLabel,
} from './issueRules';
import { IssueFieldsEditor } from './IssueFieldsEditor';
import { CommentFiles, IssueFileList } from './IssueFiles';
import { IssueStateBar } from './IssueStateBar';
import { SubtasksSection, SubtaskVisibilityChooser } from './Subtasks';
import { TaskReply } from './TaskReply';
import './tasks.css';

const MAX_TITLE = 200;
const MAX_TASK_FILES = 20;

const longDay = (date: string) => new Intl.DateTimeFormat(currentLocale(), { weekday: 'short', day: 'numeric', month: 'short' }).format(dueDateAtNoon(date));

const commentTime = (iso: string) =>
  new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' }).format(new Date(iso));

/** The people the "who" chips offer, by the task's visibility, without repeats. */
function whoChoices(task: Issue, data: Bootstrap): Person[] {
  const candidates = issueCandidates(data, task.conversationId, true);
  const viewers = (task.viewerIds ?? []).map((id) => personById(data, id)).filter((p): p is Person => !!p);
  const inChat = new Set(candidates.map((p) => p.id));
  let list: Person[];
  if (task.visibility === 'org') list = candidates.filter((p) => p.orgId === task.visibleOrgId);
  else if (task.visibility === 'private') list = [];
  else list = candidates;
  list = [...list, ...viewers.filter((p) => !inChat.has(p.id))];
  if (task.visibility === 'private') list = [...list, ...candidates.filter((p) => (task.viewerIds ?? []).includes(p.id))];
  const seen = new Set<string>();
  return list.filter((p) => !seen.has(p.id) && seen.add(p.id));
}

function modalTitle(task: Issue | undefined, data: Bootstrap | null): string {
  if (task && isPersonalIssue(task)) return `🔒 ${translate('issue.personalOption')}`;
  const chat = task && data?.conversations.find((c) => c.id === task.conversationId);
  return chat && data ? conversationTitle(data, chat) : translate('nav.issues');
}

export function IssueDetailDialog({ id: openedId, onClose }: { id: string; onClose: () => void }) {
  useLanguage();
  const [id, setId] = useState(openedId);
  const task = useClientStore((s) => s.issues[id]);
  const data = useClientStore((s) => s.data);
  const [events, setEvents] = useState<IssueEvent[]>([]);
  const [loadError, setLoadError] = useState('');
  const updatedAt = task?.updatedAt;

  useEffect(() => {
    const sameSession = sessionGuard();
    clientStore.issueDetail(id).then(
      (answer) => {
        if (!sameSession()) return;
        setEvents(answer.events ?? []);
        setLoadError('');
      },
      (error: unknown) => {
        if (sameSession()) setLoadError(errorText(error));
      },
    );
    return sameSession.end;
  }, [id, updatedAt]);

  // A task on screen is seen, also when the inbox that lists it arrives after the dialog opened.
  const inInbox = useClientStore((s) => s.taskInbox.some((item) => item.issueId === id));
  useEffect(() => {
    void clientStore.markTaskInboxSeen([id]);
  }, [id, inInbox]);

  if (!task || !data) {
    return (
      <Modal title={translate('nav.issues')} onClose={onClose}>
        <p className="muted">{loadError || translate('common.loading')}</p>
      </Modal>
    );
  }
  return (
    <Modal title={modalTitle(task, data)} onClose={onClose}>
      <IssueDetailBody key={task.id} task={task} data={data} events={events} loadError={loadError} onSwitch={setId} onClose={onClose} />
    </Modal>
  );
}

interface BodyProps {
  task: Issue;
  data: Bootstrap;
  events: IssueEvent[];
  loadError: string;
  onSwitch: (id: string) => void;
  onClose: () => void;
}

function IssueDetailBody({ task, data, events, loadError, onSwitch, onClose }: BodyProps) {
  const issues = useClientStore((s) => s.issues);
  const [title, setTitle] = useState(task.title);
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  const [uploading, setUploading] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [picking, setPicking] = useState(false);
  const [moveTo, setMoveTo] = useState('');
  const guard = useRef(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const me = data.me.id;
  const closed = isIssueClosed(task);
  const personal = isPersonalIssue(task);
  const chat = data.conversations.find((c) => c.id === task.conversationId);
  const children = Object.values(issues).filter((i) => i.parentIssueId === task.id);
  const parent = task.parentIssueId ? issues[task.parentIssueId] : undefined;

  useEffect(() => setTitle(task.title), [task.title]);

  /** One change at a time: a change asked for while another runs is dropped. */
  const save = async (patch: IssueFields): Promise<boolean> => {
    if (guard.current) return false;
    guard.current = true;
    setSaving(true);
    setError('');
    const sameSession = sessionGuard();
    try {
      await clientStore.updateIssue(task.id, patch);
      return true;
    } catch (failure) {
      if (sameSession()) setError(errorText(failure));
      return false;
    } finally {
      guard.current = false;
      setSaving(false);
    }
  };

  const leaveTitle = async () => {
    const next = title.trim();
    if (next.length < 2 || next === task.title) {
      setTitle(task.title);
      return;
    }
    if (!(await save({ title: next }))) setTitle(clientStore.getState().issues[task.id]?.title ?? task.title);
  };

  const addFiles = async (picked: File[]) => {
    const present = task.attachments ?? [];
    if (present.length + picked.length > MAX_TASK_FILES) {
      setError(translate('issue.maxFiles'));
      return;
    }
    if (guard.current || picked.length === 0) return;
    guard.current = true;
    setUploading(true);
    setError('');
    const added: string[] = [];
    try {
      for (const file of picked) added.push((await clientStore.uploadIssueAttachment(task.id, file, file.name)).id);
    } catch (failure) {
      setError(errorText(failure));
      guard.current = false;
      setUploading(false);
      return;
    }
    guard.current = false;
    setUploading(false);
    await save({ attachmentIds: [...present.map((a) => a.id), ...added] });
  };

  const removeFile = (a: Attachment) => void save({ attachmentIds: (task.attachments ?? []).filter((f) => f.id !== a.id).map((f) => f.id) });

  const dropTask = async () => {
    const before = task.status;
    if (await save({ status: 'cancelled' })) showToast(translate('issue.droppedToast'), undoStatus(task.id, before));
  };

  const time = issueTimeState(task);
  const alerts: string[] = [];
  if (!closed) {
    if (time.overdue && task.dueDate) alerts.push(translate('issue.overdueSince', { date: longDay(task.dueDate) }));
    if (time.dueToday) alerts.push(translate('issue.today'));
    if (time.stalledDays > 0) alerts.push(translate('issue.stalledPlain', { n: time.stalledDays }));
  }
  const orgIds = [...new Set(issueCandidates(data, task.conversationId, false).map((p) => p.orgId).filter((o): o is string => !!o))];
  const assignees = issueAssigneeIds(task);
  const requester = personById(data, task.requestedBy);
  const comments = events.filter((e) => e.kind === 'comment');
  const history = events.filter((e) => e.kind !== 'comment');
  const files = task.attachments ?? [];
  const moveTargets = postableConversations(data).filter((c) => c.id !== task.conversationId);
  const originShown = !!chat && !!task.originMessageSeq && task.originMessageSeq > (chat.historyFromSeq ?? 0);

  return (
    <div className="issue-detail">
      <input
        className={['issue-title-input', closed ? 'is-closed' : ''].filter(Boolean).join(' ')}
        value={title}
        maxLength={MAX_TITLE}
        aria-label={translate('issue.titleLabel')}
        onChange={(event) => setTitle(event.currentTarget.value)}
        onKeyDown={(event) => {
          if (isSubmitEnter(event)) event.currentTarget.blur();
          if (event.key === 'Escape') {
            event.stopPropagation();
            setTitle(task.title);
            const input = event.currentTarget;
            queueMicrotask(() => input.blur());
          }
        }}
        onBlur={() => void leaveTitle()}
      />
      {task.parentIssueId ? (
        parent ? (
          <button type="button" className="link-btn issue-parent" onClick={() => onSwitch(parent.id)}>
            {`↑ ${translate('task.partOf', { title: parent.title })}`}
          </button>
        ) : (
          <p className="small muted">{translate('task.ofHidden')}</p>
        )
      ) : null}
      <p className="small muted issue-origin-line">
        {requester ? translate('issue.requestedBy', { name: requester.name }) : translate('issue.manual')}
        {hasRestrictedVisibility(task) ? ` · 🔒 ${visibilityLabel(task, data)}` : ''}
      </p>
      <IssueStateBar i={task} orgIds={orgIds} onError={setError} />
      {alerts.length > 0 ? <p className="issue-time-alert">{`⏱ ${alerts.join(' · ')}`}</p> : null}
      {personal ? null : (
        <section className="issue-q">
          <h4>{translate('issue.qWho')}</h4>
          <div className="row wrap">
            {whoChoices(task, data).map((p) => {
              const on = assignees.includes(p.id);
              const name = p.kind === 'agent' ? `🤖 ${p.name}` : p.id === me ? translate('issue.me') : firstName(p.name);
              return (
                <button
                  key={p.id}
                  type="button"
                  className={['chip', on ? 'on' : ''].filter(Boolean).join(' ')}
                  aria-pressed={on}
                  disabled={saving}
                  onClick={() => void save({ assigneeIds: on ? assignees.filter((a) => a !== p.id) : [...assignees, p.id] })}
                >
                  <PersonAvatar person={p} size={22} /> {name}
                </button>
              );
            })}
            {assignees.length > 0 ? (
              <button type="button" className="chip" disabled={saving} onClick={() => void save({ assigneeIds: [] })}>
                {translate('issue.noOwner')}
              </button>
            ) : null}
          </div>
        </section>
      )}
      <section className="issue-q">
        <h4>
          {translate('issue.qWhen')}
          {task.dueDate ? ` · ${longDay(task.dueDate)}` : ''}
        </h4>
        <div className="row wrap">
          {duePresets().map((preset) => (
            <button
              key={preset.key}
              type="button"
              className={['chip', task.dueDate === preset.date ? 'on' : ''].filter(Boolean).join(' ')}
              aria-pressed={task.dueDate === preset.date}
              disabled={saving}
              onClick={() => void save({ dueDate: preset.date })}
            >
              {preset.label}
            </button>
          ))}
          <button type="button" className="chip" onClick={() => setPicking((v) => !v)}>
            {`📅 ${translate('issue.dPick')}`}
          </button>
          {task.dueDate ? (
            <button type="button" className="chip" disabled={saving} onClick={() => void save({ dueDate: null })}>
              {translate('issue.noDue')}
            </button>
          ) : null}
          {picking ? (
            <input
              type="date"
              aria-label={translate('issue.dPick')}
              defaultValue={task.dueDate ?? ''}
              onChange={(event) => {
                const value = event.currentTarget.value;
                setPicking(false);
                void save({ dueDate: value || null });
              }}
            />
          ) : null}
        </div>
      </section>
      <IssueFieldsEditor task={task} disabled={saving} onSave={(fields) => void save({ fields })} />
      <section className="issue-q">
        <h4>{`${translate('issue.files')} · ${files.length}`}</h4>
        <IssueFileList files={files} busy={uploading} onRemove={removeFile} />
        <button type="button" className="chip" disabled={uploading} onClick={() => fileInput.current?.click()}>
          {`📎 ${translate(uploading ? 'issue.uploading' : 'issue.addFile')}`}
        </button>
        <input
          ref={fileInput}
          type="file"
          multiple
          hidden
          data-testid="issue-file-input"
          onChange={(event) => {
            const picked = Array.from(event.currentTarget.files ?? []);
            event.currentTarget.value = '';
            void addFiles(picked);
          }}
        />
        <p className="small muted">{translate('issue.filesNote')}</p>
      </section>
      {!personal && task.createdBy === me ? (
        <section className="issue-q">
          <h4>{translate('issue.moveTitle')}</h4>
          <div className="row">
            <select aria-label={translate('issue.moveTarget')} value={moveTo} onChange={(event) => setMoveTo(event.currentTarget.value)}>
              <option value="">{translate('issue.moveChoose')}</option>
              {moveTargets.map((c) => (
                <option key={c.id} value={c.id}>
                  {titleWithPlace(data, c, conversationTitle(data, c))}
                </option>
              ))}
            </select>
            <button
              type="button"
              disabled={!moveTo || children.length > 0 || saving}
              onClick={() => void save({ conversationId: moveTo }).then((ok) => ok && setMoveTo(''))}
            >
              {translate('issue.move')}
            </button>
          </div>
          <p className="small muted">{translate(children.length > 0 ? 'issue.moveHintChildren' : 'issue.moveHint')}</p>
        </section>
      ) : null}
      {personal || task.parentIssueId ? null : <SubtasksSection parentId={task.id} onOpen={onSwitch} />}
      {task.parentIssueId && task.createdBy === me ? <SubtaskVisibilityChooser task={task} /> : null}
      {personal ? <p className="small muted">{`🔒 ${translate('issue.personalHint')}`}</p> : null}
      <section className="issue-q issue-news">
        <h4>
          {translate('issue.qNews')}
          {comments.length > 0 ? ` · ${comments.length}` : ''}
        </h4>
        {comments.map((event) => (
          <CommentLine key={event.id} event={event} task={task} data={data} />
        ))}
        {/* The answer moves the task's updatedAt, which loads the events again. */}
        <TaskReply task={task} />
      </section>
      {error || loadError ? (
        <p className="error-line" role="alert">
          {error || loadError}
        </p>
      ) : null}
      <footer className="row wrap issue-footer">
        {task.originMessageId ? (
          originShown && chat ? (
            <button
              type="button"
              className="link-btn"
              onClick={() => {
                onClose();
                navigate(`/c/${chat.id}?m=${String(task.originMessageSeq)}`);
              }}
            >
              {`↗ ${translate('issue.origin')}`}
            </button>
          ) : (
            <span className="small muted">{translate('issue.originOut')}</span>
          )
        ) : null}
        {history.length > 0 ? (
          <button type="button" className="link-btn" aria-expanded={historyOpen} onClick={() => setHistoryOpen((v) => !v)}>
            {`${historyOpen ? '⌄' : '›'} ${translate('issue.historyCount', { n: history.length })}`}
          </button>
        ) : null}
        <span className="grow" />
        <button type="button" className="link-btn" onClick={() => void copyIssueLink(task.id)}>
          {`🔗 ${translate('issue.copyLink')}`}
        </button>
        {canDeleteIssue(task, data) ? (
          <button type="button" className="link-btn danger" onClick={() => void deleteIssueWithConfirm(task, onClose)}>
            {`🗑 ${translate('issue.delete')}`}
          </button>
        ) : null}
        {!closed ? (
          <button type="button" className="link-btn" disabled={saving} onClick={() => void dropTask()}>
            {translate('issue.drop')}
          </button>
        ) : null}
      </footer>
      {historyOpen ? (
        <ul className="issue-history">
          {history.map((event) => (
            <li key={event.id}>
              <b>{personById(data, event.actorId)?.name ?? translate('common.participant')}</b> {issueEventText(event, data)} · {commentTime(event.createdAt)}
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}

function CommentLine({ event, task, data }: { event: IssueEvent; task: Issue; data: Bootstrap }) {
  const author = personById(data, event.actorId);
  const payload = event.payload ?? {};
  const ids = Array.isArray(payload.attachmentIds) ? payload.attachmentIds.map(String) : [];
  return (
    <article className="issue-comment">
      <PersonAvatar person={author} size={24} />
      <div className="grow">
        <div className="small">
          <b>{author?.name ?? translate('common.participant')}</b> <span className="muted">{`· ${commentTime(event.createdAt)}`}</span>
          {payload.toClient === true ? <span className="tag">{` 📨 ${translate('issue.sentToClient')}`}</span> : null}
        </div>
        {typeof payload.body === 'string' && payload.body ? <p className="issue-comment-body">{payload.body}</p> : null}
        <CommentFiles task={task} ids={ids} />
      </div>
    </article>
  );
}
