// Every feature puts its entries on the others' screens here, once, before the first screen. Each
// feature's contributions module is small and taken by itself, not through the feature's door, so
// installing them loads no screen.
import { installAssistantContributions } from '../assistant/contributions';
import { installCallContributions } from '../calls/contributions';
import { installConversationContributions } from '../conversations/contributions';
import { pageQuickActions } from '../frame/extensions';
import { installGroupContributions } from '../groups/contributions';
import { installMailContributions } from '../mail/contributions';
import { installTaskContributions } from '../tasks/contributions';
import { QuickActions } from './quick/QuickActions';

export function installContributions(): void {
  installTaskContributions();
  installConversationContributions();
  installGroupContributions();
  installCallContributions();
  installAssistantContributions();
  installMailContributions();
  pageQuickActions.fill(QuickActions);
}
