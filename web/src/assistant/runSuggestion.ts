// What a suggestion of the assistant does when the user runs it: most open a dialog of the hosting chat
// with the suggestion's defaults, the rest go back to the panel as a question.
import { translate } from '../frame/i18n';
import type { SidePanelHost, SideSuggestion } from './sideSource';

export type SideAsk = (text: string, ids: string[]) => void;

const TASK_PREFIX = /^\s*(crear tarea|create task)\s*:\s*/i;
const REMINDER_PREFIX = /^\s*(recordatorio|reminder)\s*:\s*/i;

export async function runSuggestion(s: SideSuggestion, host: SidePanelHost, onAsk: SideAsk): Promise<void> {
  const messageId = s.forMessageIds[0];
  switch (s.kind) {
    case 'reply':
      if (s.draft) host.useDraft(s.draft);
      else onAsk(translate('qxs.chipReply'), s.forMessageIds);
      return;
    case 'task':
      await host.task({ title: s.title.replace(TASK_PREFIX, ''), assigneeName: s.params?.assigneeName, due: s.params?.due, messageId });
      return;
    case 'reminder':
      await host.reminder({ title: s.title.replace(REMINDER_PREFIX, ''), due: s.params?.due, messageId });
      return;
    case 'message_person':
      if (host.messagePerson && s.params?.personName) await host.messagePerson(s.params.personName, s.draft ?? '');
      else if (s.draft) host.useDraft(s.draft);
      return;
    default:
      onAsk(translate('qxs.summaryOf'), s.forMessageIds);
  }
}

/** Runs the chosen suggestions in list order, each once the one before has finished. */
export async function runSuggestions(list: readonly SideSuggestion[], chosen: ReadonlySet<string>, host: SidePanelHost, onAsk: SideAsk): Promise<void> {
  for (const s of list) {
    if (chosen.has(s.id)) await runSuggestion(s, host, onAsk);
  }
}
