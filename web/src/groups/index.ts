// What the other features may use of the group lists, spaces and invitations.
export { AddPeopleDialog } from './AddPeopleDialog';
export { IntegrationsPanel } from './IntegrationsPanel';
export { openNewSpaceDialog } from './openNewSpaceDialog';
export { installGroupContributions } from './contributions';
