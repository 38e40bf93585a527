import { useMemo, useState } from 'react';
import { useClientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { peopleDirectory } from '../frame/kit';
import { Modal } from '../frame/overlays';
import { conversationFormatter, searchChats, searchGroups } from '../frame/quick/search';
import { openDirectWith } from '../frame/quick/openDirect';
import { PersonRow } from '../frame/quick/PersonRow';
import { ConversationRow } from '../groups/ConversationRow';

const LIMIT = 8;

/** The new-message dialog: find a chat or group, or a person to write to. */
export function ComposeDialog({ onClose }: { onClose: () => void }) {
  const d = useClientStore((s) => s.data);
  const [query, setQuery] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const found = useMemo(() => {
    if (!d) return null;
    const formatter = conversationFormatter(d);
    return {
      chats: searchChats(d, query, formatter).slice(0, LIMIT),
      groups: searchGroups(d, query, formatter).slice(0, LIMIT),
      people: peopleDirectory(d, query),
    };
  }, [d, query]);

  const openPerson = (id: string) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    openDirectWith(id).then(onClose, (err: unknown) => {
      setBusy(false);
      setError(errorText(err));
    });
  };

  return (
    <Modal title={translate('dms.new')} onClose={onClose}>
      <input
        className="input"
        type="search"
        autoFocus
        value={query}
        placeholder={translate('side.searchChats')}
        aria-label={translate('side.searchChats')}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => setQuery(event.target.value)}
      />
      {error ? <p className="error">{error}</p> : null}
      {d && found ? (
        <div className="quick-results compose-results" onClickCapture={(event) => {
          // A conversation row navigates by itself; the dialog then has done its job.
          if ((event.target as Element).closest('.side-conv')) onClose();
        }}>
          {[...found.chats, ...found.groups].map((c) => (
            <ConversationRow key={c.id} c={c} showOrg showWs={Boolean(c.workspaceId)} />
          ))}
          {found.people.map((group) => (
            <section key={group.orgId ?? 'guests'} className="quick-section">
              <h4 className="eyebrow quick-head">{group.org?.name ?? translate('common.guest')}</h4>
              {group.people.map((p) => (
                <PersonRow key={p.id} d={d} p={p} onOpen={() => openPerson(p.id)} />
              ))}
            </section>
          ))}
        </div>
      ) : null}
    </Modal>
  );
}
