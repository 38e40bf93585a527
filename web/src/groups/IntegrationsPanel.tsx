// The incoming webhooks of a group, in its details panel: who posts here from outside, when each was
// last used, and for the group's admins the making, changing, rotating and disconnecting of them.
import { useEffect, useState } from 'react';
import type { Conversation } from '../core/entities';
import type { Integration, IntegrationList, IssuedSecrets } from '../core/store/adminRequests';
import { clientStore } from '../core/store/clientStore';
import { currentLocale, errorText, translate, useLanguage } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { IntegrationDialog } from './IntegrationDialog';
import { copyAndSay, SecretsOnceDialog } from './SecretsOnceDialog';
import './integrations.css';
import { sessionGuard } from '../frame/kit';

type Editing = { current?: Integration } | null;
type Shown = { title: string; data: IssuedSecrets } | null;

function lastUsed(iso: string | null): string {
  if (!iso) return translate('integ.never');
  return new Date(iso).toLocaleString(currentLocale(), { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
}

function IntegrationCard({ item, canConfigure, onEdit, onChanged, onSecrets }: {
  item: Integration;
  canConfigure: boolean;
  onEdit: () => void;
  onChanged: () => void;
  onSecrets: (shown: Shown) => void;
}) {
  const rotate = async () => {
    if (!window.confirm(translate('integ.rotateConfirm', { name: item.name }))) return;
    try {
      const answer = await clientStore.rotateIntegrationToken(item.id);
      onSecrets({ title: translate('integ.rotated'), data: { integration: item, ...answer } });
    } catch (failure) {
      showToast(errorText(failure));
    }
    onChanged();
  };
  const revoke = async () => {
    if (!window.confirm(translate('integ.revokeConfirm', { name: item.name }))) return;
    try {
      await clientStore.revokeIntegration(item.id);
    } catch (failure) {
      showToast(errorText(failure));
    }
    onChanged();
  };
  return (
    <li className="integration-card" data-integration={item.id}>
      <div className="row">
        <b className="grow ellipsis">{`🔌 ${item.name}`}</b>
        <code className="small muted">{`…${item.tokenHint}`}</code>
      </div>
      <div className="small muted">{translate('integ.lastUsed', { when: lastUsed(item.lastUsedAt) })}</div>
      {item.outgoingUrl ? (
        <div className="small muted ellipsis integration-outgoing" title={item.outgoingUrl}>
          {`↩ ${item.outgoingUrl}`}
        </div>
      ) : null}
      {item.failingDeliveries > 0 ? <div className="small error">{translate('integ.failing', { n: item.failingDeliveries })}</div> : null}
      <div className="row wrap integration-actions">
        <button
          type="button"
          className="btn small"
          onClick={() => copyAndSay(item.webhookUrl)}
        >
          {translate('integ.copyUrl')}
        </button>
        {canConfigure ? (
          <>
            <button type="button" className="btn small" onClick={onEdit}>
              {translate('integ.edit')}
            </button>
            <button type="button" className="btn small" onClick={() => void rotate()}>
              {translate('integ.rotate')}
            </button>
            <button type="button" className="btn small danger" onClick={() => void revoke()}>
              {translate('integ.revoke')}
            </button>
          </>
        ) : null}
      </div>
    </li>
  );
}

export function IntegrationsPanel({ conv }: { conv: Conversation }) {
  useLanguage();
  const [list, setList] = useState<IntegrationList | null>(null);
  const [changes, setChanges] = useState(0);
  const [editing, setEditing] = useState<Editing>(null);
  const [shown, setShown] = useState<Shown>(null);
  const reload = () => setChanges((n) => n + 1);

  useEffect(() => {
    const sameSession = sessionGuard();
    const current = () => sameSession();
    clientStore.listIntegrations(conv.id).then(
      (answer) => {
        if (current()) setList(answer);
      },
      () => {
        if (current()) setList(null);
      },
    );
    return sameSession.end;
  }, [conv.id, changes]);

  useEffect(() => {
    setList(null);
    setEditing(null);
    setShown(null);
  }, [conv.id]);

  const saved = (answer: IssuedSecrets) => {
    const made = !editing?.current;
    setEditing(null);
    if (made) setShown({ title: translate('integ.created'), data: answer });
    else if (answer.outgoingSecret) setShown({ title: translate('integ.updated'), data: answer });
    reload();
  };

  const dialogs = (
    <>
      {editing ? <IntegrationDialog conv={conv} current={editing.current} onClose={() => setEditing(null)} onSaved={saved} /> : null}
      {shown ? <SecretsOnceDialog title={shown.title} data={shown.data} onClose={() => setShown(null)} /> : null}
    </>
  );
  if (!list || (!list.integrations.length && !list.canConfigure)) return dialogs;
  return (
    <section className="details-block integrations-panel">
      <div className="row">
        <span className="eyebrow grow">{`${translate('integ.title')} · ${list.integrations.length}`}</span>
        {list.canConfigure ? (
          <button type="button" className="btn small integration-new" onClick={() => setEditing({})}>
            {translate('integ.new')}
          </button>
        ) : null}
      </div>
      {list.integrations.length ? (
        <ul className="list integration-list">
          {list.integrations.map((item) => (
            <IntegrationCard key={item.id} item={item} canConfigure={list.canConfigure} onEdit={() => setEditing({ current: item })} onChanged={reload} onSecrets={setShown} />
          ))}
        </ul>
      ) : (
        <p className="small muted">{translate('integ.empty')}</p>
      )}
      {dialogs}
    </section>
  );
}
