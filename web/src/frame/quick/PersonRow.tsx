import type { Bootstrap, Person } from '../../core/entities';
import { translate } from '../i18n';
import { orgById, PersonAvatar } from '../kit';

interface PersonRowProps {
  d: Bootstrap;
  p: Person;
  active?: boolean;
  onOpen: () => void;
}

export function PersonRow({ d, p, active = false, onOpen }: PersonRowProps) {
  const isMe = p.id === d.me.id;
  const org = orgById(d, p.orgId)?.name ?? (p.guest ? translate('common.guest') : null);
  const detail = isMe ? translate('self.rowHint') : [p.title, p.area, org].filter((t) => t).join(' · ');
  return (
    <button
      type="button"
      className={`person-row${active ? ' is-active' : ''}`}
      data-active={active ? 'true' : undefined}
      title={translate('search.opensChat')}
      onClick={onOpen}
    >
      <PersonAvatar person={p} size={32} />
      <span className="person-row-text grow">
        <span className="person-row-name">
          <b>{p.name}</b>
          {isMe ? <span className="muted"> ({translate('self.you')})</span> : null}
        </span>
        {detail ? <span className="person-row-sub">{detail}</span> : null}
      </span>
      <span className="person-row-go" aria-hidden="true">
        💬
      </span>
    </button>
  );
}
