// The menu of another person: start a direct chat.
import type { Person } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { translate } from '../i18n';
import { openContextMenu, type MenuItem } from '../overlays';
import { messagePerson } from '../people/messagePerson';

export function personMenuItems(person: Person): MenuItem[] {
  if (person.id === clientStore.getState().data?.me.id) return [];
  return [{ label: translate('people.sendMessage'), icon: '✉', onSelect: () => void messagePerson(person) }];
}

/** The person's menu under the element that names them. */
export function openPersonMenuBelow(anchor: Element, person: Person): void {
  const box = anchor.getBoundingClientRect();
  openContextMenu(box.left, box.bottom + 4, personMenuItems(person));
}
