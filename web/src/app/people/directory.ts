// The people screen's groups: agents first wherever they belong, one group per organization, guests.
import type { Bootstrap, Person } from '../../core/entities';
import { orgById } from '../../frame/kit';

export interface PeopleGroup {
  key: string;
  people: Person[];
}

export function personSearchText(data: Bootstrap, p: Person): string {
  return [p.name, p.title, p.phone, p.company, orgById(data, p.orgId)?.name].map((part) => part ?? '').join(' ').toLowerCase();
}

export function peopleGroups(data: Bootstrap, query: string): PeopleGroup[] {
  const wanted = query.toLowerCase();
  const groups = new Map<string, Person[]>();
  for (const p of data.people ?? []) {
    if (wanted && !personSearchText(data, p).includes(wanted)) continue;
    const key = p.kind === 'agent' ? 'agents' : (p.orgId ?? 'guest');
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key)!.push(p);
  }
  return [...groups].map(([key, people]) => ({ key, people }));
}
