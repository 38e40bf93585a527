// A private side chat about a task with the people picked from its chat, opened with a first message.
import { useState } from 'react';
import type { Issue } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { firstName, PersonAvatar } from '../frame/kit';
import { Modal, openOverlay, showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { issueCandidates } from './issueRules';
import './tasks.css';

export function IssueSideChatDialog({ task, onClose }: { task: Issue; onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [chosen, setChosen] = useState<string[]>([]);
  const [first, setFirst] = useState('');
  const [sending, setSending] = useState(false);
  if (!data || !task.conversationId) return null;
  const chatId = task.conversationId;
  const people = issueCandidates(data, chatId, false).filter((p) => p.id !== data.me.id);
  const toggle = (id: string) => setChosen((held) => (held.includes(id) ? held.filter((a) => a !== id) : [...held, id]));

  const open = async () => {
    if (sending || chosen.length === 0) return;
    setSending(true);
    const question = first.trim();
    try {
      const side = await clientStore.openSide(chatId, { issueId: task.id, userIds: chosen, ...(question ? { question } : {}) });
      onClose();
      navigate(`/c/${side.id}`);
    } catch (failure) {
      showToast(errorText(failure));
      setSending(false);
    }
  };

  return (
    <Modal title={translate('task.sidechat')} onClose={onClose}>
      <p className="hint">{translate('task.sideExplain', { title: task.title })}</p>
      <div className="row wrap">
        {people.map((p) => {
          const on = chosen.includes(p.id);
          return (
            <button key={p.id} type="button" className={on ? 'chip on' : 'chip'} aria-pressed={on} onClick={() => toggle(p.id)}>
              <PersonAvatar person={p} size={20} /> {firstName(p.name)}
            </button>
          );
        })}
      </div>
      <input className="input" placeholder={translate('task.sideFirst')} aria-label={translate('task.sideFirst')} value={first} onChange={(event) => setFirst(event.target.value)} />
      <div className="modal-actions">
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.cancel')}
        </button>
        <button type="button" className="btn primary" disabled={sending || chosen.length === 0} onClick={() => void open()}>
          {`💬 ${translate('task.sideGo')}`}
        </button>
      </div>
    </Modal>
  );
}

export function openIssueSideChat(task: Issue): void {
  openOverlay((close) => <IssueSideChatDialog task={task} onClose={close} />);
}
