// What the assistant and the personal notes show on the other features' screens.
import { messageMenuEntries, messageMenuPlace } from '../frame/extensions';
import { translate } from '../frame/i18n';
import { isSelfChat, personById } from '../frame/kit';
import { saveToNotes } from './assistantEntry';

export function installAssistantContributions(): void {
  messageMenuEntries.add({
    id: 'assistant.saveToNotes',
    order: messageMenuPlace.notes,
    when: (ctx) => ctx.text !== '' && !isSelfChat(ctx.data, ctx.conversation),
    items: ({ message, data }) => [
      { label: translate('self.saveHere'), icon: '🗒', onSelect: () => void saveToNotes(message, personById(data, message.authorId)?.name ?? translate('chat.formerParticipant')) },
    ],
  });
}
