// What the group lists lend the conversation view: adding people, a new space, the integrations of a workspace group.
import { lazy } from 'react';
import { addPeople, detailsSections, newSpace } from '../frame/extensions';
import { openOverlayFrom } from '../frame/overlays';
import { openNewSpaceDialog } from './openNewSpaceDialog';

const IntegrationsPanel = lazy(() => import('./IntegrationsPanel').then((m) => ({ default: m.IntegrationsPanel })));

export function installGroupContributions(): void {
  addPeople.fill(
    (conversationId) =>
      void openOverlayFrom(
        () => import('./AddPeopleDialog'),
        (dialogs, close) => <dialogs.AddPeopleDialog conversationId={conversationId} onClose={close} />,
      ),
  );
  newSpace.fill((preset) => openNewSpaceDialog(preset));
  detailsSections.add({
    id: 'groups.integrations',
    order: 10,
    when: ({ conversation: c }) => (c.kind === 'group' || c.kind === 'internal') && !!c.workspaceId,
    Section: IntegrationsPanel,
  });
}
