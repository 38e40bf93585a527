// A shared mail made a task of its chat. The service links the two, so the card then opens the task
// and, when asked, closes it once the mail is answered.
import { useRef, useState } from 'react';
import type { SharedMail } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { personById } from '../frame/kit';
import { Modal, showToast } from '../frame/overlays';
import { localDateKey } from '../core/calendarKeys';
import { mailTaskTitle } from './mailReplyRules';
import './mailReply.css';

export function MailToTaskDialog({ email, onClose }: { email: SharedMail; onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const me = data?.me.id ?? '';
  const conversation = data?.conversations.find((c) => c.id === email.conversationId);
  const [title, setTitle] = useState(() => mailTaskTitle(email, translate('mail.taskPrefix')));
  const [owner, setOwner] = useState(me);
  const [due, setDue] = useState('');
  const [closeOnReply, setCloseOnReply] = useState(true);
  const [busy, setBusy] = useState(false);
  const creating = useRef(false);
  const today = localDateKey();
  const members = conversation?.memberIds?.length ? conversation.memberIds : [me];

  const create = async () => {
    if (creating.current || title.trim().length < 2) return;
    creating.current = true;
    setBusy(true);
    try {
      await clientStore.mailTask(email.id, { title: title.trim(), ownerId: owner || null, dueDate: due || null, closeOnReply });
      showToast(translate('mail.taskCreated'));
      onClose();
    } catch (err) {
      showToast(errorText(err));
    } finally {
      creating.current = false;
      setBusy(false);
    }
  };

  return (
    <Modal title={translate('mail.taskTitle')} onClose={onClose}>
      <form
        className="mail-task stack"
        onSubmit={(event) => {
          event.preventDefault();
          void create();
        }}
      >
        <label className="field">
          <span>{translate('mail.taskName')}</span>
          <input className="input" autoFocus maxLength={200} value={title} onChange={(event) => setTitle(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('mail.taskOwner')}</span>
          <select className="input" value={owner} onChange={(event) => setOwner(event.target.value)}>
            <option value="">{translate('mail.taskNoOwner')}</option>
            {members.map((id) => (
              <option key={id} value={id}>
                {(data && personById(data, id)?.name) || id}
              </option>
            ))}
          </select>
        </label>
        <label className="field">
          <span>{translate('mail.taskDue')}</span>
          <input className="input" type="date" min={today} value={due} onChange={(event) => setDue(event.target.value)} />
        </label>
        <label className="row">
          <input type="checkbox" checked={closeOnReply} onChange={(event) => setCloseOnReply(event.target.checked)} />
          <span>{translate('mail.taskClose')}</span>
        </label>
        <p className="small muted">{translate('mail.taskHint')}</p>
        <div className="row end">
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="submit" className="btn primary" disabled={busy || title.trim().length < 2 || (due !== '' && due < today)}>
            {translate('mail.taskCreate')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
