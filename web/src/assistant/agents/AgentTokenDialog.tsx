// The token of an agent, shown once. It lives only in this dialog's props: closing drops it from the page.
import { translate, useLanguage } from '../../frame/i18n';
import { copyText, linkOrigin } from '../../frame/kit';
import { Modal, showToast } from '../../frame/overlays';
import { claudeCommand } from './agentRules';

export interface AgentTokenDialogProps {
  name: string;
  token: string;
  /** Names of the groups the new agent could not join. */
  failed?: string[];
  onClose: () => void;
}

function CopyField({ label, value, selectOnFocus }: { label: string; value: string; selectOnFocus?: boolean }) {
  return (
    <label className="field agent-copy-field">
      <span>{label}</span>
      <span className="row">
        <input className="grow" readOnly value={value} onFocus={selectOnFocus ? (e) => e.currentTarget.select() : undefined} />
        <button type="button" className="btn small" onClick={() => void copyText(value).then(() => showToast(translate('agents.copied')))}>
          {translate('agents.copy')}
        </button>
      </span>
    </label>
  );
}

export function AgentTokenDialog({ name, token, failed = [], onClose }: AgentTokenDialogProps) {
  useLanguage();
  const server = `${linkOrigin()}/api/mcp`;
  return (
    <Modal title={translate('agents.tokenTitle', { name })} onClose={onClose}>
      <div className="agent-token">
        <p>{translate('agents.saveNow')}</p>
        {failed.length > 0 ? <p className="error" role="alert">{translate('agents.failedGroups', { names: failed.join(', ') })}</p> : null}
        <CopyField label={translate('agents.mcpToken')} value={token} selectOnFocus />
        <CopyField label={translate('agents.mcpServer')} value={server} />
        <CopyField label={translate('agents.forClaude')} value={claudeCommand(name, server, token)} selectOnFocus />
        <div className="row end">
          <button type="button" className="btn primary" onClick={onClose}>
            {translate('agents.saved')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
