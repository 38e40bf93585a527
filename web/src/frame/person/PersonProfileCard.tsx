import type { Person } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { byLanguage } from '../i18n';
import { orgById, PersonAvatar } from '../kit';
import { Modal, openOverlay } from '../overlays';

/** The public details of a person; the directory carries the optional ones only when filled. */
type ProfilePerson = Person & { company?: string | null; phone?: string | null; bio?: string | null };

export function PersonProfileCard({ person, onClose }: { person: ProfilePerson; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const org = data ? orgById(data, person.orgId) : null;
  const details = [
    [byLanguage('Cargo', 'Job title'), person.title],
    [byLanguage('Área', 'Department'), person.area],
    [byLanguage('Empresa', 'Company'), person.company || org?.name],
    [byLanguage('Teléfono', 'Phone'), person.phone],
    [byLanguage('Información personal', 'About'), person.bio],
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
        <p className="muted">{byLanguage('Esta persona aún no ha completado su perfil.', 'This person has not completed their profile yet.')}</p>
      )}
      <div className="row">
        <button type="button" className="btn" onClick={onClose}>
          {byLanguage('Cerrar', 'Close')}
        </button>
      </div>
    </Modal>
  );
}

export function openPersonProfile(person: Person): void {
  openOverlay((close) => <PersonProfileCard person={person} onClose={close} />);
}
