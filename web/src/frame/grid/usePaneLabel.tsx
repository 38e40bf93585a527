// The title and icon a pane key shows wherever panes are listed by slot (the slot map, the tray).
import type { ReactNode } from 'react';
import { useClientStore } from '../../core/store/clientStore';
import { translate } from '../i18n';
import { ConversationAvatar, conversationTitle } from '../kit';
import { usePaneMeta } from './hooks';
import { paneIcons } from './paneIcons';
import { parsePaneKey } from './paneKeys';

export interface PaneLabel {
  title: string;
  icon: ReactNode;
}

const sectionLabels: Record<'tasks' | 'agenda' | 'trazo' | 'calls', PaneLabel> = {
  tasks: { title: 'nav.issues', icon: '☑' },
  agenda: { title: 'nav.agenda', icon: '▦' },
  trazo: { title: 'nav.trazo', icon: '⑂' },
  calls: { title: 'nav.calls', icon: '☎' },
};

export function usePaneLabel(key: string): PaneLabel {
  const data = useClientStore((s) => s.data);
  const meta = usePaneMeta()[key];
  const parsed = parsePaneKey(key);
  switch (parsed.kind) {
    case 'chat': {
      const conversation = data?.conversations.find((c) => c.id === parsed.id);
      if (!data || !conversation) return { title: '…', icon: null };
      return { title: conversationTitle(data, conversation), icon: <ConversationAvatar c={conversation} size={18} /> };
    }
    case 'mail':
      return { title: meta?.title || translate('mail.title'), icon: paneIcons().mail(parsed.provider, 18) };
    case 'wa':
      return { title: meta?.title || 'WhatsApp', icon: paneIcons().whatsapp(18) };
    case 'inbox':
      return { title: translate('nav.mail'), icon: paneIcons().mail('google', 18) };
    case 'wachats':
      return { title: `WhatsApp · ${translate('grid.allChats')}`, icon: paneIcons().whatsapp(18) };
    default: {
      const label = sectionLabels[parsed.kind];
      return { title: translate(label.title), icon: label.icon };
    }
  }
}
