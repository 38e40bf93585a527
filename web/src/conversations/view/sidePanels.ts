// The panels beside the messages: the assistant's side panel with what it was asked about, and a
// side chat. They decide the view's layout classes.
import { useCallback, useRef, useState } from 'react';
import type { SidePanelRequest, SideQuote } from '../../assistant';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { translate } from '../../frame/i18n';
import { isAssistantDirect, personById } from '../../frame/kit';
import { shownBody } from '../messages/messageActions';

const QUOTE_CHARS = 1000;

interface PanelsOptions {
  data: Bootstrap;
  conversation: Conversation;
  embedded: boolean;
}

export function useSidePanels({ data, conversation, embedded }: PanelsOptions) {
  const me = data.me.id;
  const [sideId, setSideId] = useState<string | null>(null);
  // The assistant's side panel: outside embedded views and the assistant's own chat.
  const offersSide = !embedded && !isAssistantDirect(conversation);
  const [side, setSide] = useState(false);
  // Once opened in this view, a closed panel is offered again over the composer.
  const [sideOpened, setSideOpened] = useState(false);
  if (side && !sideOpened) setSideOpened(true);
  const [sideQuotes, setSideQuotes] = useState<SideQuote[]>([]);
  const [sideRequest, setSideRequest] = useState<SidePanelRequest | null>(null);
  const requestKey = useRef(0);
  const closeSide = useCallback(() => {
    setSide(false);
    setSideQuotes([]);
    setSideRequest(null);
  }, []);
  const askQx = useCallback((m: Message) => {
    const author = m.authorId === me ? translate('common.youShort') : (personById(data, m.authorId)?.name ?? '');
    setSideQuotes((now) => (now.some((q) => q.id === m.id) ? now : [...now, { id: m.id, author, text: cutCodeUnits(shownBody(m), QUOTE_CHARS) }]));
    setSide(true);
  }, [me, data]);
  /** Opens the panel with a question about those messages. */
  const ask = (text: string, ids: string[]) => {
    setSide(true);
    setSideRequest({ key: ++requestKey.current, kind: 'ask', text, ids });
  };

  const sideChat = sideId ? (data.conversations.find((c) => c.id === sideId) ?? null) : null;
  const aiPanel = side && offersSide;
  const classes = ['conv', sideChat ? 'has-side' : '', aiPanel ? 'has-qx' : '', sideChat || aiPanel ? '' : 'no-panel', embedded ? 'is-embedded' : ''].filter(Boolean).join(' ');
  return { offersSide, side, setSide, sideOpened, sideQuotes, setSideQuotes, sideRequest, closeSide, askQx, ask, setSideId, sideChat, classes };
}
