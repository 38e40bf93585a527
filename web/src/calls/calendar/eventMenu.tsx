import type { CalendarEvent } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { conversationUrl, copyText } from '../../frame/kit';
import { showToast, type MenuItem } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { openEventDetail } from './eventOpeners';
import { isWebAddress } from './eventRules';
import { downloadEventIcs, googleCalendarUrl, outlookCalendarUrl } from './outsideCalendars';

const openTab = (url: string) => window.open(url, '_blank', 'noopener,noreferrer');

/** The context menu of an event wherever it is shown. */
export function eventMenuItems(event: CalendarEvent): MenuItem[] {
  const location = (event.location ?? '').trim();
  return [
    { label: translate('menu.open'), icon: '↗', onSelect: () => openEventDetail(event.id) },
    { label: translate('cal.openChat'), icon: '◍', onSelect: () => navigate(`/c/${event.conversationId}`) },
    ...(isWebAddress(location) ? [{ label: translate('cal.join'), icon: '▶', onSelect: () => openTab(location) }] : []),
    { divider: true },
    { label: translate('cal.addGoogle'), icon: 'G', onSelect: () => openTab(googleCalendarUrl(event)) },
    { label: translate('cal.addOutlook'), icon: 'O', onSelect: () => openTab(outlookCalendarUrl(event)) },
    { label: translate('cal.ics'), icon: '⤓', onSelect: () => downloadEventIcs(event) },
    {
      label: translate('menu.copyLink'),
      icon: '⛓',
      onSelect: () => void copyText(conversationUrl(event.conversationId)).then(() => showToast(translate('toast.linkCopied'))),
    },
  ];
}
