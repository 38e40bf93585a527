import { pageQuickActions } from './points';

/** The roof's create buttons in a page head, once the app has lent them. */
export function PageQuickActions() {
  const Actions = pageQuickActions.get();
  return Actions ? <Actions /> : null;
}
