// Making an agent: its name, what it does and the groups it joins; then its token, shown once.
import { useMemo, useState } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { Modal } from '../../frame/overlays';
import { AgentTokenDialog } from './AgentTokenDialog';

export interface NewAgentDialogProps {
  orgId: string;
  onClose: () => void;
  onCreated: () => void;
}

export function NewAgentDialog({ orgId, onClose, onCreated }: NewAgentDialogProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [name, setName] = useState('');
  const [title, setTitle] = useState('');
  const [chosen, setChosen] = useState<string[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [created, setCreated] = useState<{ name: string; token: string; failed: string[] } | null>(null);
  const groups = useMemo(
    () =>
      (data?.conversations ?? [])
        .filter((c) => (c.kind === 'group' || c.kind === 'internal') && c.canManage)
        .sort((a, b) => (a.name ?? '').localeCompare(b.name ?? '')),
    [data],
  );
  if (created) return <AgentTokenDialog name={created.name} token={created.token} failed={created.failed} onClose={onClose} />;

  const create = async () => {
    setBusy(true);
    setError(null);
    try {
      const answer = await clientStore.createOrgAgent(orgId, { name, ...(title ? { title } : {}), conversationIds: chosen });
      onCreated();
      const failed = answer.groups.filter((g) => !g.ok).map((g) => groups.find((c) => c.id === g.id)?.name || g.id);
      setCreated({ name: answer.name, token: answer.token, failed });
    } catch (err) {
      setError(errorText(err));
    } finally {
      setBusy(false);
    }
  };
  const toggle = (id: string) => setChosen((list) => (list.includes(id) ? list.filter((x) => x !== id) : [...list, id]));
  return (
    <Modal title={translate('agents.newTitle')} onClose={onClose}>
      <form
        className="list new-agent"
        onSubmit={(event) => {
          event.preventDefault();
          void create();
        }}
      >
        <p className="muted">{translate('agents.dialogIntro')}</p>
        <label className="field">
          <span>{translate('agents.nameLabel')}</span>
          <input autoFocus maxLength={40} placeholder="claude" value={name} onChange={(e) => setName(e.target.value)} />
        </label>
        <label className="field">
          <span>{translate('agents.whatLabel')}</span>
          <input maxLength={80} placeholder={translate('agents.whatPh')} value={title} onChange={(e) => setTitle(e.target.value)} />
        </label>
        <fieldset className="agent-groups">
          <legend>{translate('agents.groupsLabel')}</legend>
          {groups.length === 0 ? <p className="muted small">{translate('agents.noManaged')}</p> : null}
          {groups.map((c) => (
            <label key={c.id} className="row">
              <input type="checkbox" checked={chosen.includes(c.id)} onChange={() => toggle(c.id)} />
              <span>{`# ${c.name ?? ''}`}</span>
            </label>
          ))}
        </fieldset>
        {error ? <p className="error" role="alert">{error}</p> : null}
        <div className="row end">
          <button type="button" className="btn" onClick={onClose}>
            {translate('agents.cancel')}
          </button>
          <button type="submit" className="btn primary" disabled={busy || name.trim().length < 2}>
            {translate(busy ? 'agents.creating' : 'agents.create')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
