// The one-line task form at the top of task lists: a title and Enter; where, who and when show once typing.
import { useState, type FormEvent } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { postableConversations } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { issueCandidates } from './issueRules';
import { PERSONAL } from './issueLists';
import { DestinationOptions, MIN_TITLE, QuickTitleInput } from './NewIssueDialog';
import './tasks.css';

export function IssueQuickAdd({ conversationId, defaultDest }: { conversationId?: string; defaultDest?: string }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const preferred = conversationId ?? (data && defaultDest && postableConversations(data).some((c) => c.id === defaultDest) ? defaultDest : PERSONAL);
  const [dest, setDest] = useState(preferred);
  const [followed, setFollowed] = useState(preferred);
  const me = data?.me.id ?? '';
  const [owner, setOwner] = useState(me);
  const [title, setTitle] = useState('');
  const [due, setDue] = useState('');
  const [sending, setSending] = useState(false);
  // The props moved: the form follows them as it started from them.
  if (followed !== preferred) {
    setFollowed(preferred);
    setDest(preferred);
    setOwner(me);
  }
  if (!data) return null;
  const personal = dest === PERSONAL;
  const candidates = personal ? [] : issueCandidates(data, dest, false);
  const typed = title.length > 0;
  const ready = title.trim().length >= MIN_TITLE;

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    const trimmed = title.trim();
    if (sending || trimmed.length < MIN_TITLE) return;
    setSending(true);
    try {
      if (personal) await clientStore.createPersonalIssue({ title: trimmed, dueDate: due || null });
      else {
        // Someone who left the chat since the select was set cannot own the task: it stays with me.
        const ownerId = candidates.some((p) => p.id === owner) ? owner : me;
        await clientStore.createIssue(dest, { title: trimmed, ownerId, dueDate: due || null });
      }
      setTitle('');
      setDue('');
    } catch (failure) {
      showToast(errorText(failure));
    } finally {
      setSending(false);
    }
  };

  return (
    <form className="issue-quick" onSubmit={(event) => void submit(event)}>
      <span className="issue-quick-mark" aria-hidden="true">
        ＋
      </span>
      <QuickTitleInput value={title} onChange={setTitle} placeholder={translate('issue.quickPh')} label={translate('issue.title')} />
      {typed ? (
        <>
          {conversationId ? null : (
            <select
              className="input"
              aria-label={translate('issue.where')}
              value={dest}
              onChange={(event) => {
                setDest(event.target.value);
                setOwner(me);
              }}
            >
              <DestinationOptions data={data} />
            </select>
          )}
          {personal ? null : (
            <select className="input" aria-label={translate('issue.owner')} title={translate('issue.owner')} value={owner} onChange={(event) => setOwner(event.target.value)}>
              {candidates.some((p) => p.id === owner) ? null : <option value={owner}>{owner === me ? translate('issue.me') : translate('common.participant')}</option>}
              {candidates.map((p) => (
                <option key={p.id} value={p.id}>
                  {p.id === me ? translate('issue.me') : p.name}
                </option>
              ))}
            </select>
          )}
          <input className="input" type="date" aria-label={translate('issue.due')} title={translate('issue.due')} value={due} onChange={(event) => setDue(event.target.value)} />
          <button type="submit" className="btn primary" disabled={sending || !ready}>
            {translate('issue.add')}
          </button>
        </>
      ) : null}
    </form>
  );
}
