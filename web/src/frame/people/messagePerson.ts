import type { Person } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { errorText } from '../i18n';
import { showToast } from '../overlays';
import { openDirectWith } from '../quick/openDirect';
import { navigate } from '../router';

/** Opens the direct chat with the person (my notes for myself), or shows why it could not. */
export async function messagePerson(person: Person): Promise<void> {
  try {
    if (person.id === clientStore.getState().data?.me.id) return await openDirectWith(person.id);
    const { id } = await clientStore.openDirect(person.id);
    navigate(`/c/${id}`);
  } catch (err) {
    showToast(errorText(err));
  }
}
