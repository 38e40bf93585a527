// Everybody the user can see in the network, grouped by organization, with search and a message button.
import { useState } from 'react';
import type { Bootstrap, Person } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { currentLocale, translate } from '../../frame/i18n';
import { OrgMark, orgById, PersonAvatar } from '../../frame/kit';
import { contextMenuProps } from '../../frame/overlays';
import { openPersonProfile } from '../../frame/person/PersonProfileCard';
import { personMenuItems } from '../../frame/person/personMenu';
import { navigate } from '../../frame/router';
import { messagePerson } from '../../frame/people/messagePerson';
import { peopleGroups } from './directory';
import './people.css';

function untilText(guestUntil: string): string {
  const date = new Date(guestUntil).toLocaleDateString(currentLocale(), { day: 'numeric', month: 'short' });
  return translate('people.until', { date });
}

function PersonCard({ person, meId }: { person: Person; meId: string }) {
  const isMe = person.id === meId;
  const line = [person.title, person.area].filter(Boolean).join(' · ');
  const until = person.guest && person.guestUntil ? untilText(person.guestUntil) : null;
  return (
    <div className="card conv-card person-card" {...contextMenuProps(() => personMenuItems(person))}>
      <PersonAvatar person={person} size={36} />
      <div className="person-card-text">
        <div className="person-card-name">
          {person.name}
          {isMe ? ` (${translate('self.you')})` : ''}
        </div>
        <div className="person-card-line">{[line, until].filter(Boolean).join(' · ')}</div>
      </div>
      <button type="button" className="btn small" onClick={() => openPersonProfile(person)}>
        {translate('people.profile')}
      </button>
      <button type="button" className="btn small" onClick={() => void messagePerson(person)}>
        {'✉ ' + translate('people.sendMessage')}
      </button>
    </div>
  );
}

function GroupTitle({ data, groupKey, count }: { data: Bootstrap; groupKey: string; count: number }) {
  if (groupKey === 'agents') {
    return (
      <h2 className="people-group-title">
        {translate('common.agents')} <span className="muted">{count}</span>
        <button type="button" className="btn small ghost" onClick={() => navigate('/agentes')}>
          {translate('people.seeAllAgents')}
        </button>
      </h2>
    );
  }
  if (groupKey === 'guest') {
    return (
      <h2 className="people-group-title">
        {translate('common.guests')} <span className="muted">{count}</span>
      </h2>
    );
  }
  const org = orgById(data, groupKey);
  return (
    <h2 className="people-group-title">
      <OrgMark org={org} size={22} /> {org?.name ?? ''} <span className="muted">{count}</span>
    </h2>
  );
}

export function PeopleScreen() {
  const data = useClientStore((s) => s.data);
  const [query, setQuery] = useState('');
  if (!data) return null;
  const groups = peopleGroups(data, query);
  return (
    <div className="page">
      <div className="page-narrow people">
        <h1>{translate('nav.directory')}</h1>
        <p className="muted">{translate('people.subtitle')}</p>
        <input
          className="input people-search"
          type="search"
          value={query}
          placeholder={translate('people.search')}
          onChange={(e) => setQuery(e.target.value)}
        />
        {groups.length === 0 ? <p className="muted">{translate('people.empty')}</p> : null}
        {groups.map((group) => (
          <section key={group.key} className="people-group" data-group={group.key}>
            <GroupTitle data={data} groupKey={group.key} count={group.people.length} />
            {group.people.map((p) => (
              <PersonCard key={p.id} person={p} meId={data.me.id} />
            ))}
          </section>
        ))}
      </div>
    </div>
  );
}
