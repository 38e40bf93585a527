// A new card of the AI flow: a task for a client with its description as the first comment, handed to an
// agent, a person or nobody. The task and its comment are two steps; a retry resumes at the one that failed.
import { useRef, useState, type FormEvent } from 'react';
import type { Bootstrap } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, postableConversations } from '../frame/kit';
import { Modal } from '../frame/overlays';
import { issueCandidates } from './issueRules';
import { FormFooter, MAX_TITLE, MIN_TITLE } from './NewIssueDialog';
import './tasks.css';

const MAX_DESCRIPTION = 20_000;
const MAX_CLIENT = 200;

/** The group a card starts in: the given chat, else a ticket chat, else the first one. */
export function defaultCardGroup(data: Bootstrap, defaultConv?: string): string {
  const chats = postableConversations(data);
  if (defaultConv && chats.some((c) => c.id === defaultConv)) return defaultConv;
  const tickets = chats.find((c) => conversationTitle(data, c).toLowerCase().includes('ticket'));
  return (tickets ?? chats[0])?.id ?? '';
}

export function NewCardDialog({ defaultConv, onClose, onCreated }: { defaultConv?: string; onClose: () => void; onCreated: (issueId: string) => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  return <CardForm data={data} defaultConv={defaultConv} onClose={onClose} onCreated={onCreated} />;
}

function CardForm({ data, defaultConv, onClose, onCreated }: { data: Bootstrap; defaultConv?: string; onClose: () => void; onCreated: (issueId: string) => void }) {
  const [group, setGroup] = useState(() => defaultCardGroup(data, defaultConv));
  const [title, setTitle] = useState('');
  const [description, setDescription] = useState('');
  const [client, setClient] = useState('');
  const [email, setEmail] = useState('');
  const [who, setWho] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  // The task this dialog already made: a retry after a failed comment must not make a second one.
  const made = useRef<string | null>(null);
  const candidates = issueCandidates(data, group, true);
  const agents = candidates.filter((p) => p.kind === 'agent');
  const humans = candidates.filter((p) => p.kind !== 'agent');
  const toAgent = agents.some((p) => p.id === who);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = title.trim();
    if (sending || trimmed.length < MIN_TITLE || !group) return;
    setSending(true);
    setError('');
    try {
      if (!made.current) {
        const fields: Record<string, string> = {};
        if (client.trim()) fields.Cliente = client.trim();
        if (email.trim()) fields.Correo = email.trim();
        const task = await clientStore.createIssue(group, {
          title: trimmed,
          ...(who ? { assigneeIds: [who] } : {}),
          ...(Object.keys(fields).length > 0 ? { fields } : {}),
        });
        made.current = task.id;
      }
      if (description.trim()) await clientStore.commentIssue(made.current, description.trim());
      onCreated(made.current);
    } catch (failure) {
      setError(errorText(failure));
      setSending(false);
    }
  };

  const chip = (id: string | null, label: string) => (
    <button key={id ?? 'nobody'} type="button" className={who === id ? 'chip on' : 'chip'} aria-pressed={who === id} onClick={() => setWho(id)}>
      {label}
    </button>
  );

  return (
    <Modal title={translate('card.title')} onClose={onClose}>
      <form className="new-issue" onSubmit={(event) => void submit(event)}>
        <label className="field">
          <span>{translate('card.group')}</span>
          <select
            className="input"
            value={group}
            disabled={made.current !== null}
            onChange={(event) => {
              setGroup(event.target.value);
              setWho(null);
            }}
          >
            {postableConversations(data).map((c) => (
              <option key={c.id} value={c.id}>
                {conversationTitle(data, c)}
              </option>
            ))}
          </select>
        </label>
        <label className="field">
          <span>{translate('card.name')}</span>
          <input className="input" autoFocus required minLength={MIN_TITLE} maxLength={MAX_TITLE} placeholder={translate('card.namePh')} value={title} onChange={(event) => setTitle(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('card.description')}</span>
          <textarea className="input" rows={5} maxLength={MAX_DESCRIPTION} placeholder={translate('card.descriptionPh')} value={description} onChange={(event) => setDescription(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('card.client')}</span>
          <input className="input" maxLength={MAX_CLIENT} placeholder={translate('card.clientPh')} value={client} onChange={(event) => setClient(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('card.email')}</span>
          <input className="input" type="email" maxLength={MAX_CLIENT} placeholder={translate('card.emailPh')} value={email} onChange={(event) => setEmail(event.target.value)} />
        </label>
        <div className="field" role="group" aria-label={translate('card.who')}>
          <span>{translate('card.who')}</span>
          <div className="row wrap">
            {chip(null, `⏳ ${translate('card.nobody')}`)}
            {agents.map((p) => chip(p.id, `🤖 ${p.name}`))}
            {humans.map((p) => chip(p.id, p.id === data.me.id ? translate('issue.me') : p.name))}
          </div>
        </div>
        <FormFooter error={error} onCancel={onClose} busy={sending} label={sending ? translate('common.loading') : translate(toAgent ? 'card.toAgent' : 'card.create')} />
      </form>
    </Modal>
  );
}
