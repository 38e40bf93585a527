import { useMemo, useState } from 'react';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { OrgMark, PersonAvatar } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { goToConversation } from '../../frame/quick/openDirect';
import { personRoleLine } from './composeLists';
import { spaceCandidates, spaceChoices, spaceGroupNameOk, spaceGroupRequest } from './spaceGroup';
import { newSpace } from '../../frame/extensions';

const NAME_MAX = 120;

/** A new group inside one of my spaces, with members chosen among the space's people. */
export function SpaceGroupForm({ onClose }: { onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const choices = useMemo(() => (data ? spaceChoices(data) : []), [data]);
  const [workspaceId, setWorkspaceId] = useState(() => choices[0]?.workspaces[0]?.id ?? '');
  const [name, setName] = useState('');
  const [internal, setInternal] = useState(false);
  const [directive, setDirective] = useState(false);
  const [search, setSearch] = useState('');
  const [chosen, setChosen] = useState<string[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const workspace = useMemo(() => choices.flatMap((c) => c.workspaces).find((w) => w.id === workspaceId) ?? null, [choices, workspaceId]);
  const candidates = useMemo(() => (data ? spaceCandidates(data, workspace, internal, search) : []), [data, workspace, internal, search]);
  if (!data) return null;

  if (choices.length === 0) {
    return (
      <div className="space-form">
        <p className="empty">{translate('chat.noSpaces')}</p>
        <div className="compose-foot">
          <span className="grow" />
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button
            type="button"
            className="btn primary"
            onClick={() => {
              onClose();
              newSpace.get()?.({ kind: 'company' });
            }}
          >
            {translate('dlg.createSpace')}
          </button>
        </div>
      </div>
    );
  }

  const toggle = (id: string) => setChosen((current) => (current.includes(id) ? current.filter((x) => x !== id) : [...current, id]));
  const create = () => {
    if (busy || !workspace || !spaceGroupNameOk(name)) return;
    setBusy(true);
    setError(null);
    clientStore.createConversation(workspace.id, spaceGroupRequest(data, workspace, { name, internal, directive, chosen })).then(
      (conversation) => {
        onClose();
        goToConversation(conversation.id);
      },
      (err: unknown) => {
        setBusy(false);
        const text = errorText(err);
        setError(text);
        showToast(text);
      },
    );
  };

  return (
    <div className="space-form">
      <fieldset className="space-pick">
        <legend className="eyebrow">{translate('chat.pickSpace')}</legend>
        {choices.map((choice) => (
          <div key={choice.org?.id ?? 'none'} className="space-org">
            <div className="compose-org">
              <OrgMark org={choice.org} size={18} />
              <span>{choice.org?.name ?? translate('common.noCompany')}</span>
            </div>
            {choice.workspaces.map((w) => (
              <label key={w.id} className="space-choice">
                <input
                  type="radio"
                  name="space"
                  value={w.id}
                  checked={w.id === workspaceId}
                  onChange={() => {
                    setWorkspaceId(w.id);
                    setChosen([]);
                  }}
                />
                <span>
                  {w.name}
                  {w.department ? ` · ${w.department}` : ''}
                </span>
              </label>
            ))}
          </div>
        ))}
      </fieldset>
      <label className="space-field">
        <span className="eyebrow">{translate('chat.groupName')}</span>
        <input className="input" required maxLength={NAME_MAX} value={name} disabled={busy} onChange={(event) => setName(event.target.value)} />
      </label>
      <label className="space-flag">
        <input
          type="checkbox"
          checked={internal}
          onChange={(event) => {
            setInternal(event.target.checked);
            setChosen([]);
          }}
        />
        <span>
          {translate('chat.internalOnly')}
          <small className="muted">{` ${translate('chat.internalHint')}`}</small>
        </span>
      </label>
      {internal ? null : (
        <label className="space-flag">
          <input type="checkbox" checked={directive} onChange={(event) => setDirective(event.target.checked)} />
          <span>{translate('chat.directive')}</span>
        </label>
      )}
      <div className="space-members">
        <span className="eyebrow">{translate('chat.spaceMembers')}</span>
        <input
          className="input"
          type="search"
          value={search}
          placeholder={translate('chat.searchSpace')}
          aria-label={translate('chat.searchSpace')}
          onChange={(event) => setSearch(event.target.value)}
        />
        <div className="compose-list">
          {candidates.length === 0 ? <p className="empty">{translate(search.trim() ? 'chat.nobody' : 'dlg.noCandidates')}</p> : null}
          {candidates.map((p) => (
            <label key={p.id} className="compose-row" data-member={p.id}>
              <input type="checkbox" checked={chosen.includes(p.id)} onChange={() => toggle(p.id)} />
              <PersonAvatar person={p} size={26} />
              <span className="compose-row-text grow">
                <b>{p.name}</b>
                <span className="compose-row-sub">{personRoleLine(p)}</span>
              </span>
            </label>
          ))}
        </div>
      </div>
      {error ? <p className="error">{error}</p> : null}
      <div className="compose-foot">
        <span className="grow" />
        <button type="button" className="btn primary" disabled={busy || !workspace || !spaceGroupNameOk(name)} onClick={create}>
          {translate('chat.createSpaceGroup')}
        </button>
      </div>
    </div>
  );
}
