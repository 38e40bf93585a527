import type { Person } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { translate } from '../i18n';
import { orgById, PersonAvatar } from '../kit';
import { Modal, openOverlay } from '../overlays';

/** The public details of a person; the directory carries the optional ones only when filled. */
type ProfilePerson = Person & { company?: string | null; phone?: string | null; bio?: string | null };

export function PersonProfileCard({ person, onClose }: { person: ProfilePerson; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const org = data ? orgById(data, person.orgId) : null;
  const details = [
    [translate('personCard.jobTitle'), person.title],
    [translate('personCard.department'), person.area],
    [translate('personCard.company'), person.company || org?.name],
    [translate('personCard.phone'), person.phone],
    [translate('personCard.about'), person.bio],
  ].filter((entry): entry is [string, string] => Boolean(entry[1]));
  return (
    <Modal title={person.name} onClose={onClose}>
      <div className="row">
        <PersonAvatar person={person} size={88} />
        <div className="grow">
          <b>{person.name}</b>
          {org ? <div className="muted">{org.name}</div> : null}
        </div>
      </div>
      {details.length ? (
        <dl className="profile-details">
          {details.map(([label, value]) => (
            <div key={label}>
              <dt className="muted">{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
        </dl>
      ) : (
        <p className="muted">{translate('personCard.personHasNot')}</p>
      )}
      <div className="row">
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.close')}
        </button>
      </div>
    </Modal>
  );
}

export function openPersonProfile(person: Person): void {
  openOverlay((close) => <PersonProfileCard person={person} onClose={close} />);
}
